// The caption lines of saved pictures.

#include <gtest/gtest.h>

#include "data/uprCaptions.h"

namespace {

TEST(Captions, SectionSizeAndSpeedOfTheDefaultTask) {
    TDataCross cross{};
    // Half sizes in metres: 2 * 0.125 m is the 250 mm in the caption.
    cross.LXHalf = 0.125;
    cross.LYHalf = 0.75;
    EXPECT_EQ(CaptionSectionSize(cross), "Слябовая заготовка 250мм x 1500мм");
    // The speed goes in as metres per second, so 1/60 reads as 1 m/min.
    EXPECT_EQ(CaptionSpeed(1.0 / 60), "Скорость=1 м/мин");
    EXPECT_EQ(CaptionSpeed(0.9 / 60), "Скорость=0,9 м/мин");
}

TEST(Captions, PositionRoundsTheTimeToWholeSecondsHalvesToEven) {
    struct Case {
        double z, t;
        const char* text;
    };
    // Rounding comes before the split into minutes: 119.6 becomes 120, so 2 min 0 s and not 1 min
    // 60 s. The tie 90.5 goes to the even 90.
    const Case cases[] = {
        {1.02, 61.2, " z=1,02 м  Время=1 мин 1 сек "},
        {2, 119.6, " z=2 м  Время=2 мин 0 сек "},
        {1.5, 90.5, " z=1,5 м  Время=1 мин 30 сек "},
        {0, 0, " z=0 м  Время=0 мин 0 сек "},
    };
    for (const Case& c : cases) EXPECT_EQ(CaptionPosition(" z=", c.z, c.t), c.text) << c.t;
    EXPECT_EQ(CaptionPosition("Поперечное сечение z=", 1.02, 61.2),
              "Поперечное сечение z=1,02 м  Время=1 мин 1 сек ");
}

}  // namespace
