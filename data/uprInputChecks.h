#pragma once
// The physical ranges of the task inputs, one table for every field of the
// input window, and the error that names the field holding a refused value.

#include <string>
#include <string_view>

#include "data/uprErrors.h"

// A refused input: Field is the control's name ("edLX", "seNX_Casting", ...;
// "sgMouldScKoefs" with Row and Col for a cell of the mould grid), so that the
// window can show the field.
class EInputError : public EZarnError {
public:
    EInputError(std::string Field, const std::string& Message, int Row = 0, int Col = 0)
        : EZarnError(Message), Field(std::move(Field)), Row(Row), Col(Col) {}
    std::string Field;
    int Row = 0;
    int Col = 0;
};

// The values a field accepts: Lo..Hi, each bound itself allowed or not.
struct TInputRange {
    const char* Field;  // control name; "#" stands for the zone number of zone fields
    double Lo;
    bool LoIncluded;
    double Hi;
    bool HiIncluded;
    bool Contains(double V) const;
};

// The range of a field by its control name, or nullptr for a field without one.
// The mould grid's columns are "sgMouldScKoefs.1" (length) and ".2" (coefficient).
const TInputRange* FindInputRange(std::string_view Field);

// "от 0,3 до 10", "больше 0 и меньше 1", ...
std::string RangeText(const TInputRange& Range);

// Every range of the table, in the order of the window's blocks.
const TInputRange* InputRangesBegin();
const TInputRange* InputRangesEnd();
