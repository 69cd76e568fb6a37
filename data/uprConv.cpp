#include "data/uprConv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "data/uprErrors.h"

double MToMM(double X) { return X * 1000; }
double MMToM(double X) { return X / 1000; }
double KToC(double X) { return X - 273.15; }
double CToK(double X) { return X + 273.15; }

int64_t SaturateToInt64(double X) {
    if (std::isnan(X))
        return 0;
    constexpr double limit = 9223372036854775808.0;  // 2^63, exact in a double
    if (X >= limit)
        return std::numeric_limits<int64_t>::max();
    if (X < -limit)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(X);
}

// std::nearbyint in the default rounding mode takes halves to the even integer.
int64_t RoundHalfEven(double X) { return SaturateToInt64(std::nearbyint(X)); }

int32_t Round32(double X) {
    const int64_t r = RoundHalfEven(X);
    if (r > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (r < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(r);
}

namespace {

struct Decimal {
    bool Negative = false;
    std::string Digits;  // significant digits, at least one; rounded: no trailing zeros
    int Exponent = 0;    // value = 0.Digits x 10^Exponent
};

// The leading significant digits of a value that the roundings below read:
// they keep at most 17, and the first digit cut off decides.
constexpr size_t LeadDigits = 18;

// The first LeadDigits significant digits of |Value|'s exact decimal
// expansion (every finite double has one, of at most 767 significant
// digits), cut, not rounded, and its exponent: |Value| = 0.Digits... x
// 10^Exponent.
Decimal ExactDecimal(double Value) {
    char buf[800];
    Decimal d;
    d.Negative = std::signbit(Value);
    const auto digitsAt = [&](int Precision) {
        const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(Value),
                                       std::chars_format::scientific, Precision);
        *res.ptr = '\0';  // for atoi: the buffer holds longer texts of earlier calls
        const std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
        const size_t e = s.find('e');
        d.Digits.clear();
        for (char c : s.substr(0, e))
            if (c != '.')
                d.Digits.push_back(c);
        d.Exponent = std::atoi(buf + e + 1) + 1;
    };
    // 41 correctly rounded digits: unless their 19th to 41st are all zeros,
    // that rounding carried nothing into the first 18, which are then the
    // exact value's.  All zeros there (a short expansion, or a carry over a
    // run of nines) take the whole expansion, some twenty times the work.
    digitsAt(40);
    if (d.Digits.find_first_not_of('0', LeadDigits) == std::string::npos)
        digitsAt(770);
    d.Digits.resize(LeadDigits);
    return d;
}

// The one rounding rule of every number text: the exact value cut after Keep
// significant digits, rounded up (away from zero) when the first digit cut
// off is 5 or more, that is to the nearest with halves away from zero, as
// people round by hand.  Keep = 0 rounds at the digit before the first
// significant one; Keep < 0 gives zero.  A result that would exceed the
// largest double (1,798E308 for 1,797693E308) is cut instead, so that every
// text reads back.
Decimal RoundDecimal(const Decimal& Exact, int Keep) {
    Decimal d;
    d.Negative = Exact.Negative;
    if (Keep < 0 || Exact.Digits.find_first_not_of('0') == std::string::npos) {
        d.Digits.assign(1, '0');
        d.Exponent = 1;
        return d;
    }
    const size_t keep = static_cast<size_t>(Keep);
    std::string digits = Exact.Digits.substr(0, std::min(keep, Exact.Digits.size()));
    int exponent = Exact.Exponent;
    const bool up = keep < Exact.Digits.size() && Exact.Digits[keep] >= '5';
    if (up) {
        std::string bumped = digits;
        int k = static_cast<int>(bumped.size()) - 1;
        while (k >= 0 && bumped[static_cast<size_t>(k)] == '9')
            bumped[static_cast<size_t>(k--)] = '0';
        int bumpedExp = exponent;
        if (k >= 0) {
            ++bumped[static_cast<size_t>(k)];
        } else {
            // All nines: 0.999 becomes 0.100 one decade up.
            bumped.assign(std::max<size_t>(bumped.size(), 1), '0');
            bumped[0] = '1';
            ++bumpedExp;
        }
        // Does the rounded-up text still read back as a finite double?
        std::string text = "0.";
        text.append(bumped);
        text.push_back('e');
        text.append(std::to_string(bumpedExp));
        double back = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
        if (r.ec == std::errc() && std::isfinite(back)) {
            digits = bumped;
            exponent = bumpedExp;
        }
    }
    if (digits.empty()) {
        digits.assign(1, '0');
        exponent = 1;
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    if (digits == "0")
        exponent = 1;
    d.Digits = digits;
    d.Exponent = exponent;
    return d;
}

// |Value| rounded to Precision significant digits.
Decimal ToDecimal(double Value, int Precision) {
    return RoundDecimal(ExactDecimal(Value), std::clamp(Precision, 1, 17));
}

std::string NonFinite(double Value) {
    if (std::isnan(Value))
        return "NAN";
    return Value < 0 ? "-INF" : "INF";
}

std::string GeneralOf(const Decimal& d, int Precision) {
    std::string out = d.Negative ? "-" : "";
    const int E = d.Exponent;
    if (E >= -3 && E <= Precision) {
        if (E <= 0) {
            out += "0,";
            out.append(static_cast<size_t>(-E), '0');
            out += d.Digits;
        } else {
            std::string intPart = d.Digits.substr(0, std::min<size_t>(d.Digits.size(), static_cast<size_t>(E)));
            intPart.append(static_cast<size_t>(E) - intPart.size(), '0');
            out += intPart;
            if (d.Digits.size() > static_cast<size_t>(E)) {
                out.push_back(',');
                out.append(d.Digits, static_cast<size_t>(E));
            }
        }
    } else {
        out += d.Digits[0];
        if (d.Digits.size() > 1) {
            out.push_back(',');
            out.append(d.Digits, 1);
        }
        out.push_back('E');
        out.append(std::to_string(E - 1));
    }
    return out;
}

}  // namespace

std::string FormatGeneral(double Value, int Precision) {
    if (!std::isfinite(Value))
        return NonFinite(Value);
    if (Value == 0)
        return "0";
    return GeneralOf(ToDecimal(Value, Precision), Precision);
}

std::string FormatFixed(double Value, int Precision, int Digits) {
    if (!std::isfinite(Value))
        return NonFinite(Value);
    if (Digits < 0)
        Digits = 0;
    if (Digits > 18)
        Digits = 18;
    Decimal d;
    if (Value != 0) {
        const Decimal exact = ExactDecimal(Value);
        d = RoundDecimal(exact, std::clamp(Precision, 1, 17));
        if (d.Exponent > Precision)
            return GeneralOf(d, Precision);
        // Rounded once, at P significant digits or at D decimals, whichever
        // keeps fewer digits.
        d = RoundDecimal(exact, std::min(std::clamp(Precision, 1, 17), exact.Exponent + Digits));
    } else {
        d.Digits.assign(1, '0');
        d.Exponent = 1;
    }
    const bool zero = d.Digits.find_first_not_of('0') == std::string::npos;
    std::string out = (d.Negative && !zero) ? "-" : "";
    auto digitAt = [&](int k) -> char {  // k-th digit after "0.", from 0
        return (k >= 0 && k < static_cast<int>(d.Digits.size())) ? d.Digits[static_cast<size_t>(k)] : '0';
    };
    if (d.Exponent <= 0)
        out.push_back('0');
    for (int k = 0; k < d.Exponent; ++k)
        out.push_back(digitAt(k));
    if (Digits > 0) {
        out.push_back(',');
        for (int k = 0; k < Digits; ++k)
            out.push_back(digitAt(d.Exponent + k));
    }
    return out;
}

std::optional<double> TryStrToFloat(std::string_view Text) {
    while (!Text.empty() && (Text.front() == ' ' || Text.front() == '\t'))
        Text.remove_prefix(1);
    while (!Text.empty() && (Text.back() == ' ' || Text.back() == '\t'))
        Text.remove_suffix(1);
    if (Text.empty())
        return std::nullopt;
    std::string s;
    s.reserve(Text.size());
    bool negative = false;
    size_t k = 0;
    if (Text[0] == '+' || Text[0] == '-') {
        negative = Text[0] == '-';
        k = 1;
    }
    bool digits = false;
    bool separator = false;
    bool exponent = false;
    for (; k < Text.size(); ++k) {
        const char c = Text[k];
        if (c >= '0' && c <= '9') {
            digits = true;
            s.push_back(c);
        } else if (c == ',' && !separator && !exponent) {
            separator = true;
            s.push_back('.');
        } else if ((c == 'e' || c == 'E') && digits && !exponent) {
            exponent = true;
            s.push_back('e');
            if (k + 1 < Text.size() && (Text[k + 1] == '+' || Text[k + 1] == '-'))
                s.push_back(Text[++k]);
            if (k + 1 >= Text.size())
                return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    double v = 0;
    auto res = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
    if (res.ec != std::errc() || res.ptr != s.data() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return negative ? -v : v;
}

double StrToFloat(std::string_view Text) {
    if (auto v = TryStrToFloat(Text))
        return *v;
    throw EZarnError("«" + ShortText(Text) + "» не является числом");
}

std::optional<int64_t> TryStrToInt(std::string_view Text) {
    while (!Text.empty() && Text.front() == ' ')
        Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == ' ')
        Text.remove_suffix(1);
    if (!Text.empty() && Text.front() == '+') {
        Text.remove_prefix(1);
        if (!Text.empty() && (Text.front() == '-' || Text.front() == '+'))
            return std::nullopt;  // one sign only
    }
    if (Text.empty())
        return std::nullopt;
    int64_t v = 0;
    auto res = std::from_chars(Text.data(), Text.data() + Text.size(), v);
    if (res.ec != std::errc() || res.ptr != Text.data() + Text.size())
        return std::nullopt;
    return v;
}

std::string ShortText(std::string_view Text) {
    constexpr size_t MaxChars = 32;
    size_t chars = 0;
    for (size_t k = 0; k < Text.size(); ++k) {
        // A character starts at every byte that is not a UTF-8 continuation byte.
        if ((static_cast<unsigned char>(Text[k]) & 0xC0) != 0x80 && chars++ == MaxChars)
        {
            std::string cut(Text.substr(0, k));
            cut.append("…");
            return cut;
        }
    }
    return std::string(Text);
}
