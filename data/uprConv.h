#pragma once
// Unit conversions, rounding and the number texts every window uses.
// Number texts always take the comma as decimal separator, whatever the
// system locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

double MToMM(double X);  // metres to millimetres
double MMToM(double X);  // millimetres to metres
double KToC(double X);   // kelvin to degrees Celsius
double CToK(double X);   // degrees Celsius to kelvin

// A whole-numbered double as a 64-bit integer: NaN gives 0, values beyond the
// 64-bit range saturate.
int64_t SaturateToInt64(double X);

// Nearest integer, halves to the even one.  Total: NaN gives 0, values beyond
// the 64-bit range saturate.
int64_t RoundHalfEven(double X);
// The same into a 32-bit integer (pixel positions, displayed integers).
int32_t Round32(double X);

// general(P): rounded to P significant digits, plain for -3 <= E <= P, else
// "d,dddE-x".  Zero is "0".
std::string FormatGeneral(double Value, int Precision);
// fixed(P, D): rounded to P significant digits, exactly D decimals; an integer
// part of more than P digits is written as general(P).
std::string FormatFixed(double Value, int Precision, int Digits);

// Reads a number typed with the comma as decimal separator (an exponent "E" or
// "e" allowed, blanks around it ignored).  Returns nothing for a text that is
// not a finite number.
std::optional<double> TryStrToFloat(std::string_view Text);
// The same, raising EZarnError naming the text when it is not a number.
double StrToFloat(std::string_view Text);
// A whole number in decimal (one optional sign), or nothing.
std::optional<int64_t> TryStrToInt(std::string_view Text);

// A text typed by the user as a message quotes it: cut to its first few dozen
// characters (whole UTF-8 characters), "…" marking the cut.
std::string ShortText(std::string_view Text);
