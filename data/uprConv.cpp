#include "data/uprConv.h"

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
    std::string Digits;  // significant digits, no trailing zeros, at least one
    int Exponent = 0;    // value = 0.Digits x 10^Exponent
};

// |Value| rounded to Precision significant digits.
Decimal ToDecimal(double Value, int Precision) {
    if (Precision < 1)
        Precision = 1;
    if (Precision > 17)
        Precision = 17;
    const double a = std::fabs(Value);
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, Precision - 1);
    std::string s(buf, res.ptr);
    // A value exactly halfway between two texts goes up, away from zero, as
    // people round by hand (to_chars would take it to the even digit).
    {
        char wide[96];
        auto w = std::to_chars(wide, wide + sizeof wide, a, std::chars_format::scientific, 40);
        const std::string ws(wide, w.ptr);
        std::string digits;
        for (char c : ws.substr(0, ws.find('e')))
            if (c != '.')
                digits.push_back(c);
        const bool tie = digits.size() > static_cast<size_t>(Precision) &&
                         digits[static_cast<size_t>(Precision)] == '5' &&
                         digits.find_first_not_of('0', static_cast<size_t>(Precision) + 1) ==
                             std::string::npos;
        if (tie) {
            const double up = std::nextafter(a, std::numeric_limits<double>::infinity());
            res = std::to_chars(buf, buf + sizeof buf, up, std::chars_format::scientific, Precision - 1);
            s.assign(buf, res.ptr);
        }
    }
    Decimal d;
    d.Negative = std::signbit(Value);
    const auto e = s.find('e');
    const std::string mant = s.substr(0, e);
    const int sciExp = std::atoi(s.c_str() + e + 1);
    for (char c : mant)
        if (c != '.')
            d.Digits.push_back(c);
    while (d.Digits.size() > 1 && d.Digits.back() == '0')
        d.Digits.pop_back();
    d.Exponent = sciExp + 1;
    return d;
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
        d = ToDecimal(Value, Precision);
        if (d.Exponent > Precision)
            return GeneralOf(d, Precision);
        // Rounded to P significant digits and to D decimals, whichever keeps fewer.
        const int keep = std::min(Precision, d.Exponent + Digits);
        if (keep >= 1) {
            d = ToDecimal(Value, keep);
        } else if (keep == 0 && std::fabs(Value) >= 0.5 * std::pow(10.0, -Digits)) {
            d.Digits.assign(1, '1');
            d.Exponent = 1 - Digits;
        } else {
            d.Digits.assign(1, '0');
            d.Exponent = 1;
        }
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
    throw EZarnError("«" + std::string(Text) + "» не является числом");
}

std::optional<int64_t> TryStrToInt(std::string_view Text) {
    while (!Text.empty() && Text.front() == ' ')
        Text.remove_prefix(1);
    while (!Text.empty() && Text.back() == ' ')
        Text.remove_suffix(1);
    if (!Text.empty() && Text.front() == '+')
        Text.remove_prefix(1);
    if (Text.empty())
        return std::nullopt;
    int64_t v = 0;
    auto res = std::from_chars(Text.data(), Text.data() + Text.size(), v);
    if (res.ec != std::errc() || res.ptr != Text.data() + Text.size())
        return std::nullopt;
    return v;
}
