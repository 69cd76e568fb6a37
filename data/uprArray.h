#pragma once
// Fixed-size arrays indexed over an arbitrary range Lo..Hi, as the input records
// and node coordinates are numbered (1..10 sections, -150..150 nodes, ...).
// Indexing outside the range throws: a count read from the records can never
// reach memory beside its array.

#include <cstddef>
#include <stdexcept>
#include <string>

template <typename T, int Lo, int Hi>
struct TRangeArray {
    static_assert(Hi >= Lo);
    static constexpr int Low = Lo;
    static constexpr int High = Hi;
    static constexpr std::size_t Size = static_cast<std::size_t>(Hi - Lo + 1);

    T Items[Size];

    static constexpr bool InRange(int k) noexcept { return k >= Lo && k <= Hi; }

    T& operator[](int k) {
        Check(k);
        return Items[k - Lo];
    }
    const T& operator[](int k) const {
        Check(k);
        return Items[k - Lo];
    }
    // Unchecked access for inner loops whose bounds are already known to fit.
    T& Raw(int k) noexcept { return Items[k - Lo]; }
    const T& Raw(int k) const noexcept { return Items[k - Lo]; }

private:
    static void Check(int k) {
        if (!InRange(k))
            throw std::out_of_range("index " + std::to_string(k) + " outside " + std::to_string(Lo) +
                                    ".." + std::to_string(Hi));
    }
};
