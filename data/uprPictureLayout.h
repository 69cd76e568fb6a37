#pragma once
// Saved diagram pictures: where the parts of a composed picture stand and
// which file format a chosen file name asks for.  Plain sizes and names, so
// they are tested without pictures.

#include <array>
#include <cstdint>
#include <string>

enum class TPictureFormat : uint8_t { None, Jpeg, Bmp };

// The file to write and its format.
struct TPictureFile {
    std::string FileName;  // UTF-8
    TPictureFormat Format = TPictureFormat::None;
};

// The format follows the suffix of the file name itself (from its last dot,
// in any case): ".jpg" or ".jpeg" is JPEG, ".bmp" is BMP.  A name without a
// suffix takes the format of the chosen filter and gets its suffix appended;
// any other suffix gives the format None.  Dots in the folders of the path
// do not count.
TPictureFile PictureFileFor(const std::string& FileName, TPictureFormat FilterFormat);

struct TPicturePlace {
    bool Shown = false;
    int X = 0, Y = 0;
};

// A composed picture: four caption lines of height LineH at the top (at
// CaptionX, y = 0, h, 2h, 3h), the diagram and its legend(s) below them.
struct TComposedLayout {
    int Width = 0, Height = 0;
    int DiagramX = 0, DiagramY = 0;
    int CaptionX = 0;
    // Longitudinal picture: 0 the temperature legend, 1 the solid-fraction
    // legend; cross-section picture: 0 its field's legend.
    std::array<TPicturePlace, 2> Legends{};
};

// The longitudinal window's picture: a legend column of both legend widths
// + 4 px on the left, the diagram right of it; kind 1 or 2 shows its legend
// at x 2, kind 3 both side by side from x 1, 2 px apart.  CaptionW is the
// width of the widest caption line: the picture grows to hold it.
TComposedLayout LongitudinalLayout(int ImageW, int ImageH, int TIndW, int KsiIndW, uint8_t Kind,
                                   int LineH, int CaptionW);
// The cross-section window's picture: the diagram at the left, its legend
// right of it; IndicatorH is the height the legend's drawing reaches.
TComposedLayout CrossLayout(int DiagramW, int DiagramH, int IndicatorW, int IndicatorH, int LineH,
                            int CaptionW);
