#include "data/uprInputChecks.h"

#include <cctype>
#include <iterator>

#include "data/uprConv.h"

namespace {

// The one table of what the program computes with.  Each bound comes from the
// physics of the field and from what the model has been run with: a steel
// melts between 1000 and 1600 C, water is liquid between 0 and 100 C, and the
// casting speed and the axial step are held where the time step of the
// implicit scheme stays short enough for the fixed heat of the rolls (below
// 0,3 m/min a strand under the default rolls cools below its water: at
// 0,2 m/min 17 m down the machine, at 0,1 m/min 3,5 m down, though it has
// solidified before).
const TInputRange Ranges[] = {
    // Machine and strand.
    {"edAxRadius", 0, true, 100, true},
    {"edAxVert", 0, true, 100, true},
    {"edDrawRate", 0.3, true, 10, true},
    {"edZStep", 0.1, true, 20, true},
    {"edLX", 10, true, 3000, true},
    {"edLY", 10, true, 3000, true},
    // Steel.
    {"edTLiq", 1000, true, 1600, true},
    {"edRoLiq", 1000, true, 20000, true},
    {"edlliq", 0.1, true, 500, true},
    {"edCLiq", 100, true, 5000, true},
    {"edTSol", 1000, true, 1600, true},
    {"edRoSol", 1000, true, 20000, true},
    {"edlsol", 0.1, true, 500, true},
    {"edCSol", 100, true, 5000, true},
    {"edCMush", 100, true, 1e7, true},
    {"edLc", 0, true, 1e7, true},
    {"edKdist", 0, false, 1, false},
    // Cooling: melt, mould, water zones, air.
    {"edT0_Casting", 1000, true, 2000, true},
    {"edMouldLng", 0, false, 5, true},
    {"edMouldWLng", 0, false, 5, true},
    {"edMouldWallwd", 0, false, 100, true},
    {"edGW", 0, true, 10000, true},
    {"edMouldWT", 0, true, 100, true},
    {"edrogw", 500, true, 2000, true},
    {"edCGW", 1000, true, 10000, true},
    {"sgMouldScKoefs.1", 0, false, 5, true},
    {"sgMouldScKoefs.2", 0, true, 1e5, true},
    {"edkkr1", 0, true, 1000, true},
    {"edkkr2", 0, true, 1000, true},
    {"edSpTW_NH", 0, true, 100, true},
    {"edSpTW_WL", 0, true, 100, true},
    {"edSps#_Length", 0, false, 100, true},
    {"edSp#_RolLenght", 0, false, 10, true},
    {"edSp#_RoldQ", 0, true, 1e7, true},
    {"edSp#_NzlLenght", 0, false, 10, true},
    {"edSp#_NzlHE", 0, true, 1e5, true},
    {"edAirT", -100, true, 500, true},
    {"edAirHE", 0, true, 1e4, true},
    {"edAirEmis", 0, false, 1, true},
    // Display.
    {"edcfOutStep", 0, false, 100, true},
    {"edcfRulStep", 0, false, 100, true},
};

// edSpsWL3_Length -> edSps#_Length: the face and zone number of a zone field
// become "#".
std::string Generic(std::string_view Field) {
    std::string s(Field);
    for (const char* face : {"NH", "WL"}) {
        const auto at = s.find(face);
        if (at == std::string::npos || s.rfind("edSp", 0) != 0)
            continue;
        size_t end = at + 2;
        while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end])))
            ++end;
        if (end > at + 2) {
            std::string generic = s.substr(0, at);
            generic.push_back('#');
            generic.append(s, end, std::string::npos);
            s = generic;
        }
        break;
    }
    return s;
}

}  // namespace

bool TInputRange::Contains(double V) const {
    const bool lo = LoIncluded ? V >= Lo : V > Lo;
    const bool hi = HiIncluded ? V <= Hi : V < Hi;
    return lo && hi;
}

const TInputRange* FindInputRange(std::string_view Field) {
    const std::string key = Generic(Field);
    for (const TInputRange& r : Ranges)
        if (key == r.Field)
            return &r;
    return nullptr;
}

std::string RangeText(const TInputRange& R) {
    const std::string lo = FormatGeneral(R.Lo, 15), hi = FormatGeneral(R.Hi, 15);
    std::string out;
    if (R.LoIncluded && R.HiIncluded) {
        out.append("от ").append(lo).append(" до ").append(hi);
        return out;
    }
    out.append(R.LoIncluded ? "не меньше " : "больше ").append(lo).append(" и ");
    out.append(R.HiIncluded ? "не больше " : "меньше ").append(hi);
    return out;
}

const TInputRange* InputRangesBegin() { return std::begin(Ranges); }
const TInputRange* InputRangesEnd() { return std::end(Ranges); }
