// Saved diagram pictures: the format a file name asks for and where the parts
// of a composed picture stand.

#include <gtest/gtest.h>

#include "data/uprPictureLayout.h"

namespace {

constexpr TPictureFormat None = TPictureFormat::None, Jpeg = TPictureFormat::Jpeg,
                         Bmp = TPictureFormat::Bmp;

TEST(PictureFile, FormatFollowsTheFileNamesOwnSuffixInAnyCase) {
    struct Case {
        const char* name;
        TPictureFormat filter;
        const char* written;
        TPictureFormat format;
    };
    const Case cases[] = {
        {"/tmp/a.jpg", Bmp, "/tmp/a.jpg", Jpeg},
        {"/tmp/a.JPG", Jpeg, "/tmp/a.JPG", Jpeg},
        {"/tmp/a.jpeg", Bmp, "/tmp/a.jpeg", Jpeg},
        {"/tmp/a.Jpeg", Jpeg, "/tmp/a.Jpeg", Jpeg},
        {"/tmp/a.bmp", Jpeg, "/tmp/a.bmp", Bmp},
        {"/tmp/a.BMP", Jpeg, "/tmp/a.BMP", Bmp},
        {"/tmp/срез.jpg", Bmp, "/tmp/срез.jpg", Jpeg},
        // No suffix: the chosen filter's is appended.
        {"/tmp/a", Jpeg, "/tmp/a.jpg", Jpeg},
        {"/tmp/a", Bmp, "/tmp/a.bmp", Bmp},
        {"a", Bmp, "a.bmp", Bmp},
        // A dot in a folder of the path is no suffix of the file.
        {"/tmp/v1.jpg/diagram", Bmp, "/tmp/v1.jpg/diagram.bmp", Bmp},
        {"/home/u/my.pics/diagram", Jpeg, "/home/u/my.pics/diagram.jpg", Jpeg},
        // Any other suffix: nothing is written.
        {"/tmp/a.png", Jpeg, "/tmp/a.png", None},
        {"/tmp/a.jpg.txt", Jpeg, "/tmp/a.jpg.txt", None},
        {"/tmp/a.", Jpeg, "/tmp/a.", None},
        {"/tmp/", Jpeg, "/tmp/", None},
        {"", Jpeg, "", None},
        {"/tmp/a", None, "/tmp/a", None},
    };
    for (const Case& c : cases) {
        const TPictureFile f = PictureFileFor(c.name, c.filter);
        EXPECT_EQ(f.FileName, c.written) << c.name;
        EXPECT_EQ(f.Format, c.format) << c.name;
    }
}

TEST(PictureLayout, LongitudinalPictureKeepsTheDiagramInPlaceForEveryKind) {
    // Legends 65 px wide: a column of 134 px; caption lines 16 px high.
    for (uint8_t kind : {0, 1, 2, 3, 4}) {
        const TComposedLayout L = LongitudinalLayout(900, 1900, 65, 65, kind, 16, 300);
        EXPECT_EQ(L.Width, 1034) << int(kind);
        EXPECT_EQ(L.Height, 1964) << int(kind);
        EXPECT_EQ(L.DiagramX, 134);
        EXPECT_EQ(L.DiagramY, 64);
        EXPECT_EQ(L.CaptionX, 154);
    }
    const TComposedLayout t = LongitudinalLayout(900, 1900, 65, 65, 1, 16, 300);
    EXPECT_TRUE(t.Legends[0].Shown);
    EXPECT_EQ(t.Legends[0].X, 2);
    EXPECT_EQ(t.Legends[0].Y, 64);
    EXPECT_FALSE(t.Legends[1].Shown);
    const TComposedLayout s = LongitudinalLayout(900, 1900, 65, 65, 2, 16, 300);
    EXPECT_FALSE(s.Legends[0].Shown);
    EXPECT_EQ(s.Legends[1].X, 2);
    const TComposedLayout both = LongitudinalLayout(900, 1900, 65, 65, 3, 16, 300);
    EXPECT_EQ(both.Legends[0].X, 1);
    EXPECT_EQ(both.Legends[1].X, 68);  // 2 px right of the temperature legend
    EXPECT_EQ(both.Legends[1].Y, 64);
    const TComposedLayout none = LongitudinalLayout(900, 1900, 65, 65, 0, 16, 300);
    EXPECT_FALSE(none.Legends[0].Shown || none.Legends[1].Shown);
}

TEST(PictureLayout, CrossPictureGrowsToHoldItsWidestCaptionLine) {
    // The default section: a 228 x 478 picture with an 85-px legend.
    TComposedLayout L = CrossLayout(228, 478, 85, 188, 16, 250);
    EXPECT_EQ(L.Width, 313);
    EXPECT_EQ(L.Height, 542);
    EXPECT_EQ(L.DiagramX, 0);
    EXPECT_EQ(L.DiagramY, 64);
    EXPECT_EQ(L.CaptionX, 20);
    EXPECT_TRUE(L.Legends[0].Shown);
    EXPECT_EQ(L.Legends[0].X, 228);
    EXPECT_EQ(L.Legends[0].Y, 64);
    // A line of 370 px from x 20 needs 390 px; nothing else moves.
    L = CrossLayout(228, 478, 85, 188, 16, 370);
    EXPECT_EQ(L.Width, 390);
    EXPECT_EQ(L.Height, 542);
    EXPECT_EQ(L.Legends[0].X, 228);
    // Never lower than the four caption lines, never smaller than the parts.
    // A grid of few nodes: the legend reaches lower than the diagram.
    L = CrossLayout(128, 182, 85, 188, 16, 250);
    EXPECT_EQ(L.Height, 188 + 64);
    EXPECT_EQ(L.Legends[0].Y, 64);
    L = CrossLayout(0, 0, 0, 0, 16, 0);
    EXPECT_EQ(L.Height, 64);
    EXPECT_EQ(L.Width, 20);
    EXPECT_EQ(LongitudinalLayout(10, 10, 65, 65, 3, 16, 600).Width, 154 + 600);
}

}  // namespace
