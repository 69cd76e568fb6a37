/*
 * Settles the path and format of a picture to be saved, and turns pixel sizes into the places of a
 * composed picture's parts. The functions work on their arguments alone and keep no state between
 * calls. Both layouts put the diagram and legends under four caption lines and then pass through
 * one shared step, which can enlarge the picture for the caption but never shrink it.
 */
#include "data/uprPictureLayout.h"

#include <algorithm>

namespace {

// Folds just A to Z, so the bytes of multi-byte UTF-8 letters pass through unchanged.
std::string Lower(std::string S) {
    for (char& c : S)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return S;
}

const char* SuffixOf(TPictureFormat Format) {
    switch (Format) {
    case TPictureFormat::Jpeg:
        return ".jpg";
    case TPictureFormat::Bmp:
        return ".bmp";
    default:
        return nullptr;
    }
}

// Caption lines stand at y = 0 .. 3h; the picture is never narrower than the
// widest of them nor lower than the four lines.
void FitCaption(TComposedLayout& L, int LineH, int CaptionW) {
    // The caption starts at CaptionX, so its width counts from there: at CaptionX 194, a 400 px
    // caption needs a picture 594 px wide. A negative width counts as 0.
    L.Width = std::max(L.Width, L.CaptionX + std::max(CaptionW, 0));
    L.Height = std::max(L.Height, 4 * LineH);
}

}  // namespace

TPictureFile PictureFileFor(const std::string& FileName, TPictureFormat FilterFormat) {
    TPictureFile result{FileName, TPictureFormat::None};
    const size_t slash = FileName.find_last_of('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    if (nameStart >= FileName.size())
        return result;  // no file name, only a folder
    const size_t dot = FileName.find_last_of('.');
    // In "/a.b/c" the last dot is at 2 and the name starts at 5, so the name has no suffix.
    if (dot == std::string::npos || dot < nameStart) {
        if (const char* suffix = SuffixOf(FilterFormat)) {
            result.FileName += suffix;
            result.Format = FilterFormat;
        }
        return result;
    }
    const std::string suffix = Lower(FileName.substr(dot));
    if (suffix == ".jpg" || suffix == ".jpeg")
        result.Format = TPictureFormat::Jpeg;
    else if (suffix == ".bmp")
        result.Format = TPictureFormat::Bmp;
    return result;
}

TComposedLayout LongitudinalLayout(int ImageW, int ImageH, int TIndW, int KsiIndW, uint8_t Kind,
                                   int LineH, int CaptionW) {
    TComposedLayout L;
    const int column = TIndW + KsiIndW + 4;
    L.Width = ImageW + column;
    L.Height = ImageH + 4 * LineH;
    L.DiagramX = column;
    L.DiagramY = 4 * LineH;
    L.CaptionX = column + 20;
    switch (Kind) {
    case 1:
        L.Legends[0] = {true, 2, 4 * LineH};
        break;
    case 2:
        L.Legends[1] = {true, 2, 4 * LineH};
        break;
    case 3:
        L.Legends[0] = {true, 1, 4 * LineH};
        // With TIndW 85 the first legend covers x 1 to 85 and the second starts at 88.
        L.Legends[1] = {true, TIndW + 3, 4 * LineH};
        break;
    default:
        break;
    }
    FitCaption(L, LineH, CaptionW);
    return L;
}

TComposedLayout CrossLayout(int DiagramW, int DiagramH, int IndicatorW, int IndicatorH, int LineH,
                            int CaptionW) {
    TComposedLayout L;
    L.Width = DiagramW + IndicatorW;
    // The legend hangs from the caption like the diagram: on a grid of few
    // nodes it reaches lower than the diagram.
    L.Height = std::max(DiagramH, IndicatorH) + 4 * LineH;
    L.DiagramX = 0;
    L.DiagramY = 4 * LineH;
    L.CaptionX = 20;
    L.Legends[0] = {true, DiagramW, 4 * LineH};
    FitCaption(L, LineH, CaptionW);
    return L;
}
