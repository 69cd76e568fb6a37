// Reading and showing a task's inputs through the field-access interface.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "data/FakeForm.h"
#include "data/uprConf.h"
#include "data/uprConv.h"
#include "data/uprDataSetIO.h"
#include "data/InputBytes.h"
#include "data/uprErrors.h"
#include "data/uprInputChecks.h"
#include "model/uprResearchTools.h"

namespace {


// Tests take this snapshot before and after a reading and compare the two, so a refused reading
// must leave the input bytes exactly as they were, with no rounding tolerance.
Bytes Everything(const TGetData& gd) { return InputBytes(&gd); }

// Gives each test a form filled from the default inputs and wired to Gd. Much of the input state
// is global, so SetUp saves it before overwriting it and TearDown puts it back; without that,
// results would depend on the order of the tests.
class InputIO : public ::testing::Test {
protected:
    // Empty until SetUp fills it, and TearDown dereferences it, so the capture has to stay at the
    // start of SetUp.
    std::unique_ptr<TInputRecords> SavedRecords;
    TInputSettings SavedSettings{};
    // OutStep and RulStep are saved by hand, beside the two captures, and restored the same way.
    double SavedOut = 0, SavedRul = 0;
    TGetData Gd;
    FakeForm Form;

    void SetUp() override {
        SavedRecords = std::make_unique<TInputRecords>(TInputRecords::Capture());
        SavedSettings = TInputSettings::Capture();
        SavedOut = OutStep;
        SavedRul = RulStep;
        // Records start zero, as at program start.
        static const TInputRecords zero{};
        zero.Apply();
        // These settings are given values here because the tests of shown texts expect them: 30 in
        // edkkr1, 1 and 2 in the Diag spins, and the custom stop button selected.
        Kkr1 = 30, Kkr2 = 30, StopModeDef = smCustom, Diagdz = 1, Diagdx = 2;
        // The handlers capture this fixture, so they act on its own Form and Gd. A copy of Form
        // copies them too, and typing into the copy would then change the original form. Tests
        // that edit a copy clear its handlers or bind new ones to the copy.
        Form.Changed = [this](const std::string& n) { InputFieldChanged(Gd, Form, n); };
        // The handler receives the row first and the column second, the reverse of Cell and
        // SetCell, which take the column first.
        Form.CellChanged = [this](int r, int c) { Gd.MouldGridEdited(Form, r, c); };
        // The defaults must be in the records before ShowData, which turns those records into the
        // texts of the form.
        Gd.SetDefaultData();
        Gd.ShowData(Form);
    }
    void TearDown() override {
        // The framework runs TearDown after a failed assertion too, so a failing test does not
        // pass its globals on to the next one.
        SavedRecords->Apply();
        SavedSettings.Apply();
        OutStep = SavedOut;
        RulStep = SavedRul;
    }
};

TEST(NumberTexts, GeneralFourDigits) {
    const struct {
        double V;
        const char* Text;
    } cases[] = {{1513, "1513"},    {0.73, "0,73"},  {0.001, "0,001"}, {1.23456, "1,235"},
                 {272000, "2,72E5"}, {500000, "5E5"}, {0.00005, "5E-5"}, {-2.5, "-2,5"},
                 {0, "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.V, 4), c.Text) << c.V;
    // Fifteen digits are a limit, not a width: trailing zeros are dropped, and the binary error of
    // 0.02 lies beyond the digits kept.
    EXPECT_EQ(FormatGeneral(0.02, 15), "0,02");
    EXPECT_EQ(FormatGeneral(1550, 15), "1550");
}

// This check looks at characters, not at the whole grammar, and it differs from TryStrToFloat both
// ways. It passes "1,,2", which is no number, and refuses "5," and " 5", which do convert. Passing
// it therefore does not replace a conversion.
TEST(IsNumber, CharacterRule) {
    const struct {
        const char* Text;
        bool Passes;
    } cases[] = {{"250", true}, {"2,5", true}, {"-5", true}, {",5", true},  {"+1", true},
                 {"1E5", true}, {"1e5", true}, {"", false},  {"+", false},  {"5,", false},
                 {"1E", false}, {"1.5", false}, {"E5", false}, {" 5", false}, {"1,,2", true}};
    for (const auto& c : cases)
        EXPECT_EQ(TGetData::IsNumber(c.Text), c.Passes) << '"' << c.Text << '"';
}

TEST_F(InputIO, DefaultsAreShownInTheirFormats) {
    // Texts are in the units of the window, records in metres, seconds and kelvins. Derived fields
    // are covered as well: 25 nodes span half of the 250 mm width, so edHX_Casting is 125 / 24 =
    // 5,208 mm, and edHY_Casting is 750 / 149 = 5,034 mm. The first narrow zone ends at 0,65 +
    // 0,42 = 1,07.
    const struct {
        const char* Control;
        const char* Text;
    } cases[] = {
        {"edAxRadius", "8"},       {"edAxVert", "0"},         {"edDrawRate", "1"},
        {"edZStep", "1"},          {"edT0_Casting", "1518"},  {"edLX", "250"},
        {"edLY", "1500"},          {"seNX_Casting", "25"},    {"seNY_Casting", "150"},
        {"edHX_Casting", "5,208"}, {"edHY_Casting", "5,034"}, {"edTLiq", "1513"},
        {"edTSol", "1473"},        {"edRoLiq", "7000"},       {"edlsol", "60"},
        {"edLc", "2,72E5"},        {"edCMush", ""},           {"edKdist", "0,75"},
        {"edMouldLng", "0,73"},    {"edMouldWLng", "0,65"},   {"edMouldWallwd", "15"},
        {"edMouldWT", "25"},       {"edGW", "400"},           {"edrogw", "1000"},
        {"edCGW", "4187"},         {"seMouldSecNumb", "2"},   {"edkkr1", "30"},
        {"seSpCount_NH", "1"},     {"edSpTW_NH", "25"},       {"edSpsNH1_Length", "0,42"},
        {"edSpsNH1_Start", "0,65"}, {"edSpsNH1_Finish", "1,07"}, {"seSpNH1_RolCount", "2"},
        {"seSpNH1_NzlCount", "3"}, {"edSpNH1_RoldQ", "5E5"},  {"edSpNH1_NzlHE", "1000"},
        {"seSpCount_WL", "9"},     {"edSpsWL3_Length", "2,16"}, {"edSpsWL9_Finish", "19,43"},
        {"seSpWL8_RolCount", "10"}, {"edSpWL8_RolLenght", "0,21"}, {"edSpWL6_RoldQ", "3E5"},
        {"edAirT", "20"},          {"edAirHE", "190"},        {"edAirEmis", "0,8"},
        {"seDiagdz", "1"},         {"seDiagdx", "2"},         {"edcfOutStep", "0,02"},
        {"edcfRulStep", "1"},      {"edcfTMin", "250"},       {"edcfTMax", "1550"},
        // Zone 10 lies beyond the count: the cascade chains it from zone 9's end.
        {"edSpsWL10_Start", "19,43"}, {"edSpsWL10_Length", "0"}, {"edSpsWL10_Finish", "19,43"},
        {"edSpsNH2_Start", "1,07"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Form.Text(c.Control), c.Text) << c.Control;
    EXPECT_TRUE(Form.Checked("rbRad"));
    EXPECT_TRUE(Form.Checked("rbCalcCMush"));
    EXPECT_TRUE(Form.Checked("rbStopCustom"));
    // Enabled fields follow the radio buttons: the radial type frees the radius and locks the
    // vertical length, and a calculated capacity locks edCMush, which is shown empty.
    EXPECT_FALSE(Form.Enabled("edAxVert"));
    EXPECT_TRUE(Form.Enabled("edAxRadius"));
    EXPECT_FALSE(Form.Enabled("edCMush"));
    EXPECT_EQ(Form.SpinMax("seNX_Casting"), 150);
    EXPECT_EQ(Form.VisibleTabs("pgcSpNH"), 1);
    EXPECT_EQ(Form.VisibleTabs("pgcSpWL"), 9);
    // One header row and two sections. A fatal assertion is used because the cell checks below
    // need these rows to exist.
    ASSERT_EQ(Form.RowCount("sgMouldScKoefs"), 3);
    EXPECT_EQ(Form.Cell("sgMouldScKoefs", 0, 2), "2");
    EXPECT_EQ(Form.Cell("sgMouldScKoefs", 1, 2), "0,45");
    EXPECT_EQ(Form.Cell("sgMouldScKoefs", 2, 1), "1890");
    EXPECT_EQ(Form.Cell("sgMouldScKoefs", 3, 1), "0");
    // The flag must be down again once the inputs are shown.
    EXPECT_FALSE(Form.Loading);
}

TEST_F(InputIO, DefaultsReadBackUnchangedBitForBit) {
    // The time step is computed from the default step and speed before the snapshot, so that it is
    // not left over from an earlier state.
    InitTimeStep(ZStep, DrawRate);
    const Bytes before = Everything(Gd);
    TGetData fresh;  // an input mover as the window reads into
    // Starting from a copy of Gd gives fresh the same state before the reading, so a difference
    // found afterwards comes from ReadData.
    fresh = Gd;
    fresh.ReadData(Form);
    EXPECT_TRUE(Everything(fresh) == before);
    EXPECT_EQ(AirZones[fNH].AirT, 293.15);
    EXPECT_EQ(Form.Text("edCMush"), "0");  // an empty unchosen edit becomes "0"
}

// Each row of the table of inputs: the control, a text typed there, and where it lands.
TEST_F(InputIO, EveryControlFeedsItsRecord) {
    struct Row {
        const char* Control;
        const char* Text;
        std::function<double()> Got;
        double Want;
        std::function<void(FakeForm&)> Fit = nullptr;  // what else the task needs to stay whole
    };
    const std::vector<Row> rows = {
        {"edAxRadius", "7,5", [] { return AxRadius; }, 7.5},
        {"edAxVert", "2", [] { return AxVert; }, 2},
        {"edDrawRate", "1,2", [] { return DrawRate; }, 1.2 / 60},
        {"edZStep", "2", [] { return ZStep; }, 0.002},
        {"edT0_Casting", "1520", [] { return T0Casting; }, 1793.15},
        {"edLX", "300", [this] { return Gd.Cross.LXHalf; }, 0.15},
        {"seNX_Casting", "30", [this] { return double(Gd.Cross.NXLast); }, 29},
        {"edLY", "1000", [this] { return Gd.Cross.LYHalf; }, 0.5},
        {"seNY_Casting", "150", [this] { return double(Gd.Cross.NY); }, 150},
        {"edTLiq", "1500", [this] { return Gd.Phys.TLiq; }, 1773.15},
        {"edRoLiq", "6900", [this] { return Gd.Phys.RoLiq; }, 6900},
        {"edlliq", "250", [this] { return Gd.Phys.LambdaLiq; }, 250},
        {"edCLiq", "700", [this] { return Gd.Phys.CLiq; }, 700},
        {"edTSol", "1450", [this] { return Gd.Phys.TSol; }, 1723.15},
        {"edRoSol", "7600", [this] { return Gd.Phys.RoSol; }, 7600},
        {"edlsol", "35", [this] { return Gd.Phys.LambdaSol; }, 35},
        {"edCSol", "600", [this] { return Gd.Phys.CSol; }, 600},
        {"edLc", "2,5E5", [this] { return Gd.Phys.Lc; }, 250000},
        {"edKdist", "0,62", [this] { return Gd.Phys.Kdist; }, 0.62},
        {"edMouldLng", "0,8", [] { return Mould.Length; }, 0.8},
        {"edMouldWLng", "0,7", [] { return Mould.Finish.Z; }, 0.7,
         [](FakeForm& f) { f.SetCell("sgMouldScKoefs", 1, 2, "0,5"); }},
        {"edMouldWallwd", "20", [] { return Mould.WallWidth; }, 0.02},
        {"edGW", "360", [] { return Mould.WaterFlow; }, 0.1},
        {"edMouldWT", "30", [] { return Mould.WaterT; }, 303.15},
        {"edrogw", "990", [] { return Mould.WaterRo; }, 990},
        {"edCGW", "4200", [] { return Mould.WaterC; }, 4200},
        {"seMouldSecNumb", "1", [] { return double(Mould.SecCount); }, 1,
         [](FakeForm& f) { f.SetCell("sgMouldScKoefs", 1, 1, "0,65"); }},
        {"edkkr1", "28", [] { return Kkr1; }, 28},
        {"edkkr2", "26", [] { return Kkr2; }, 26},
        {"seSpCount_NH", "1", [] { return double(CountNF); }, 1},
        {"edSpTW_NH", "30", [] { return ZonesNF[1].WaterT; }, 303.15},
        {"edSpsNH1_Length", "0,5", [] { return ZonesNH[1].Finish.Z; }, 1.15},
        {"seSpNH1_RolCount", "1", [] { return double(ZonesNH[1].RolCount); }, 1},
        {"seSpNH1_NzlCount", "2", [] { return double(ZonesNH[1].NzlCount); }, 2},
        {"edSpNH1_NzlLenght", "0,05", [] { return ZonesNH[1].Bands[3].Length; }, 0.05},
        {"edSpNH1_NzlHE", "900", [] { return ZonesNH[1].Bands[2].HTC; }, 900},
        {"edSpNH1_RolLenght", "0,07", [] { return ZonesNH[1].Rolls[2].Length; }, 0.07,
         [](FakeForm& f) { f.SetText("edSpsNH1_Length", "0,44"); }},
        {"edSpNH1_RoldQ", "4E5", [] { return ZonesNF[1].Rolls[1].HeatQ; }, 400000},
        {"seSpCount_WL", "3", [] { return double(CountWR); }, 3},
        {"edSpTW_WL", "20", [] { return ZonesWL[9].WaterT; }, 293.15},
        {"edSpsWL2_Length", "1,5", [] { return ZonesWL[3].Start.Z; }, 2.57},
        {"seSpWL2_RolCount", "6", [] { return double(ZonesWL[2].RolCount); }, 6},
        {"seSpWL2_NzlCount", "6", [] { return double(ZonesWR[2].NzlCount); }, 6},
        {"edSpWL2_RolLenght", "0,11", [] { return ZonesWL[2].Rolls[7].Length; }, 0.11,
         [](FakeForm& f) { f.SetText("edSpsWL2_Length", "1,47"); }},
        {"edSpWL2_NzlLenght", "0,09", [] { return ZonesWL[2].Bands[1].Length; }, 0.09},
        {"edSpWL2_RoldQ", "6E5", [] { return ZonesWL[2].Rolls[3].HeatQ; }, 600000},
        {"edSpWL2_NzlHE", "970", [] { return ZonesWR[2].Bands[7].HTC; }, 970},
        {"edAirT", "30", [] { return AirZones[fWR].AirT; }, 303.15},
        {"edAirHE", "150", [] { return AirZones[fNF].HTC; }, 150},
        {"edAirEmis", "0,7", [] { return AirZones[fNH].Emis; }, 0.7},
        {"seDiagdz", "3", [] { return double(Diagdz); }, 3},
        {"seDiagdx", "5", [] { return double(Diagdx); }, 5},
    };
    const TInputRecords defaults = TInputRecords::Capture();
    const TGetData defaultData = Gd;
    for (const Row& r : rows) {
        defaults.Apply();
        Gd = defaultData;
        FakeForm f = Form;
        f.Changed = nullptr;
        f.CellChanged = nullptr;
        f.SetText(r.Control, r.Text);
        if (r.Fit)
            r.Fit(f);
        Gd.ReadData(f);
        EXPECT_NEAR(r.Got(), r.Want, 1e-12 * std::max(1.0, std::fabs(r.Want))) << r.Control;
    }
}

TEST_F(InputIO, MushChoiceAndStopCondition) {
    Form.Select("rbFixCMush");
    Form.SetText("edCMush", "7200");
    // The empty Lc is no error here because the fixed capacity is chosen. The field of the other
    // choice is read as 0 and rewritten as "0".
    Form.SetText("edLc", "");
    Form.Select("rbStopMould");
    Gd.ReadData(Form);
    EXPECT_EQ(Gd.Phys.FixCMush, 1);
    EXPECT_EQ(Gd.Phys.CMush, 7200);
    EXPECT_EQ(Gd.Phys.Lc, 0);
    EXPECT_EQ(Form.Text("edLc"), "0");
    EXPECT_EQ(StopModeDef, smMould);
    // No stop button selected: the setting keeps its value.
    Form.Selected.erase("rbStopMould");
    // A value different from both the default and the last one read, so that finding it again
    // proves ReadData left it alone.
    StopModeDef = smTsol;
    Gd.ReadData(Form);
    EXPECT_EQ(StopModeDef, smTsol);
}

TEST_F(InputIO, MouldSectionsFromTheGrid) {
    Form.SetSpinValue("seMouldSecNumb", 3);
    ASSERT_EQ(Form.RowCount("sgMouldScKoefs"), 4);
    EXPECT_EQ(Form.Cell("sgMouldScKoefs", 0, 3), "3");
    Form.SetCell("sgMouldScKoefs", 1, 3, "0,05");
    Form.SetCell("sgMouldScKoefs", 2, 3, "1200");
    Form.SetText("edMouldWLng", "0,7");  // the sections fill the mould
    Gd.ReadData(Form);
    EXPECT_EQ(Mould.SecCount, 3);
    EXPECT_DOUBLE_EQ(Mould.Sections[3].Start.Z, 0.65);
    EXPECT_DOUBLE_EQ(Mould.Sections[3].Finish.Z, 0.7);
    EXPECT_EQ(Mould.Sections[3].HTC, 1200);
}

// A bad field stops the reading with a message naming the field, and nothing
// that was there before has changed.
TEST_F(InputIO, BadInputsChangeNothing) {
    // The rows cover different ways to fail: zero and negative values, a decimal point, an empty
    // text, malformed numbers and an overflow. Named is a piece of the caption that the message
    // must contain.
    const struct {
        const char* Control;
        const char* Text;
        const char* Named;
    } cases[] = {
        {"edDrawRate", "0", "Скорость вытягивания"},
        {"edDrawRate", "-1", "Скорость вытягивания"},
        {"edZStep", "0", "Шаг сетки"},
        {"edAxRadius", "8.5", "Радиус изгиба"},
        {"edTLiq", "", "Температура-ликвидус"},
        {"edKdist", "1-5", "Коэффициент распределения"},
        {"edSpsWL9_Length", "4,2,1", "Широкая грань, зона 9"},
        {"edSpNH1_RoldQ", "E5", "Узкая грань, зона 1"},
        {"edAirEmis", "1E", "Степень черноты"},
        {"edT0_Casting", "1E999", "Начальная температура"},
    };
    // The state before a reading: an earlier task's inputs, not the defaults.
    Gd.ReadData(Form);
    // These values differ from the texts in the form, 30, 1 and 8. If they were equal, a reading
    // that stored some fields before failing would leave the same bytes and pass unnoticed.
    Kkr1 = 31, Diagdz = 4;
    AxRadius = 9;
    const Bytes before = Everything(Gd);
    for (const auto& c : cases) {
        FakeForm f = Form;
        f.Changed = nullptr;
        f.SetText(c.Control, c.Text);
        f.SetText("edkkr1", "25");  // read before the bad field in some cases, after in others
        try {
            Gd.ReadData(f);
            ADD_FAILURE() << c.Control << " accepted " << c.Text;
        } catch (const EZarnError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Named), std::string::npos) << e.what();
        }
        EXPECT_TRUE(Everything(Gd) == before) << c.Control;
    }
    // A section count raised without filling the new rows.
    FakeForm f = Form;
    // The row for the third section is added by the handler, so this copy needs one, bound to f
    // and not to the fixture's form. The new cells stay empty, and ReadData has to refuse them.
    f.Changed = [&](const std::string& n) { InputFieldChanged(Gd, f, n); };
    f.CellChanged = nullptr;
    f.SetSpinValue("seMouldSecNumb", 3);
    EXPECT_THROW(Gd.ReadData(f), EZarnError);
    EXPECT_TRUE(Everything(Gd) == before);
}

// A zone's rolls and bands must fit into its length: elements running past
// its end would take the cooling of the next zone's first elements.  Falling
// short leaves a gap, which is taken.
TEST_F(InputIO, ZoneElementsMustFitTheirZone) {
    const struct {
        std::vector<std::pair<const char*, const char*>> Texts;
        const char* Refused;  // the field named, or null when the task is taken
        const char* Says;
    } cases[] = {
        {{{"seSpWL2_NzlCount", "8"}}, "edSpsWL2_Length", "занимают 1,5 м"},
        {{{"edSpWL2_RolLenght", "0,2"}}, "edSpsWL2_Length", "занимают 2,1 м"},
        {{{"seSpWL1_RolCount", "3"}}, "edSpsWL1_Length", "«Широкая грань, зона 1: длина зоны, м» 0,42 м"},
        {{{"edSpNH1_NzlLenght", "0,11"}}, "edSpsNH1_Length", "Узкая грань, зона 1"},
        // The face's last zone: its elements would run into the air zone.
        {{{"edSpWL9_RolLenght", "0,5"}}, "edSpsWL9_Length", "занимают 7,1 м"},
        {{{"seSpCount_NH", "2"}, {"edSpsNH2_Length", "0,3"}, {"seSpNH2_RolCount", "2"},
          {"seSpNH2_NzlCount", "2"}, {"edSpNH2_RolLenght", "0,1"}, {"edSpNH2_NzlLenght", "0,1"},
          {"edSpNH2_RoldQ", "1E5"}, {"edSpNH2_NzlHE", "800"}},
         "edSpsNH2_Length", "Узкая грань, зона 2"},
        {{}, nullptr, ""},
        {{{"seSpWL2_NzlCount", "6"}}, nullptr, ""},
        {{{"edSpsWL2_Length", "1,47"}, {"edSpWL2_RolLenght", "0,11"}}, nullptr, ""},
    };
    Gd.ReadData(Form);
    const Bytes before = Everything(Gd);
    for (const auto& c : cases) {
        FakeForm f = Form;
        f.Changed = nullptr;
        for (const auto& [control, text] : c.Texts)
            f.SetText(control, text);
        const std::string trace = c.Texts.empty() ? "defaults" : c.Texts.front().first;
        try {
            Gd.ReadData(f);
            EXPECT_EQ(c.Refused, nullptr) << trace << " taken";
        } catch (const EInputError& e) {
            ASSERT_NE(c.Refused, nullptr) << trace << ": " << e.what();
            EXPECT_EQ(e.Field, c.Refused) << trace;
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
            EXPECT_TRUE(Everything(Gd) == before) << trace;
        }
    }
}

// With every element field of a first zone empty, the message names the
// one the face's table of inputs reads first, and then each next one in turn.
TEST_F(InputIO, FirstZoneFieldsAreReadInTheOrderOfTheirFace) {
    for (const std::string f : {"NH", "WL"}) {
        const std::string band = ZoneNzlLengthEdit(f, 1), htc = ZoneNzlHTCEdit(f, 1),
                          roll = ZoneRolLengthEdit(f, 1), heat = ZoneRolHeatEdit(f, 1);
        const std::vector<std::string> order =
            f == "NH" ? std::vector{band, htc, roll, heat} : std::vector{roll, band, heat, htc};
        FakeForm form = Form;
        form.Changed = nullptr;
        for (const std::string& name : order)
            form.SetText(name, "");
        for (const std::string& expected : order) {
            std::string named;
            try {
                Gd.ReadData(form);
            } catch (const EInputError& e) {
                named = e.Field;
            }
            EXPECT_EQ(named, expected) << f;
            form.SetText(expected, "1");
        }
    }
}

// Every message of a value that cannot be taken names the field and gives its
// limits: an empty field, a text that is no number and a number outside the
// range alike.  The chosen two-phase heat capacity left empty is an empty field.
TEST_F(InputIO, MessagesOfBadValuesGiveTheFieldsLimits) {
    const struct {
        const char* Control;  // an edit, or a column of mould section 1 ("1", "2")
        const char* Text;
        const char* Select;  // radio button selected first, if any
        const char* Says;
    } cases[] = {
        {"edDrawRate", "", nullptr, "Не заполнено поле «Скорость вытягивания заготовки (м/мин)» "
                                    "(допустимые значения: от 0,3 до 10)"},
        {"edDrawRate", "1-5", nullptr, "Неверное число в поле «Скорость вытягивания заготовки (м/мин)»: "
                                       "«1-5» (допустимые значения: от 0,3 до 10)"},
        {"edDrawRate", "20", nullptr, "вне допустимых пределов: от 0,3 до 10"},
        {"edSpsWL3_Length", "", nullptr, "(допустимые значения: больше 0 и не больше 100)"},
        {"edSpWL5_NzlHE", "", nullptr, "«Широкая грань, зона 5: к-т теплоотдачи при форсуночном "
                                       "охлаждении, Вт/(м2К)» (допустимые значения: от 0 до 100000)"},
        {"2", "1E", nullptr, "Неверное число в поле «Кристаллизатор"},
        {"2", "", nullptr, "(допустимые значения: от 0 до 100000)"},
        {"edCMush", "", "rbFixCMush", "Не заполнено поле «Фиксированное значение теплоемкости в "
                                      "двухфазной зоне (Дж/кг/К)» (допустимые значения: от 100 до 10000000)"},
    };
    for (const auto& c : cases) {
        FakeForm f = Form;
        f.Changed = nullptr;
        f.CellChanged = nullptr;
        if (c.Select)
            f.Select(c.Select);
        if (c.Control[0] == 'e')
            f.SetText(c.Control, c.Text);
        else
            f.SetCell("sgMouldScKoefs", std::stoi(c.Control), 1, c.Text);
        try {
            Gd.ReadData(f);
            ADD_FAILURE() << c.Control << " accepted «" << c.Text << "»";
        } catch (const EZarnError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Says), std::string::npos) << e.what();
        }
    }
}

// A spin's text must be a whole number within its range: nothing is clamped
// or replaced behind the user's back.
TEST_F(InputIO, SpinsOutsideTheirRangeAreRefusedNotReplaced) {
    Gd.ReadData(Form);
    const Bytes before = Everything(Gd);
    // Each row breaks one rule: below or above the range, a fraction, an exponent, an empty text
    // or two signs. Several are valid as numbers, so the checks here are stricter than a plain
    // conversion.
    const char* cases[][2] = {{"seNX_Casting", "1"},     {"seNY_Casting", "30,5"},
                              {"seMouldSecNumb", "15"},  {"seSpCount_WL", "0"},
                              {"seSpWL1_RolCount", "1e3"}, {"seDiagdz", ""},
                              {"seSpCount_NH", "+-1"}};
    for (const auto& c : cases) {
        FakeForm f = Form;
        f.Changed = nullptr;
        f.SetText(c[0], c[1]);
        try {
            Gd.ReadData(f);
            ADD_FAILURE() << c[0] << " accepted " << c[1];
        } catch (const EInputError& e) {
            EXPECT_EQ(e.Field, c[0]);
            EXPECT_NE(std::string(e.what()).find(FieldCaption(c[0])), std::string::npos) << e.what();
        }
        // The refused text must still be in the field as typed, so the user can correct it.
        EXPECT_EQ(f.Text(c[0]), c[1]);
        EXPECT_TRUE(Everything(Gd) == before) << c[0];
    }
}

// One table of physical ranges: a value outside its field's range is refused,
// naming the field and what it accepts; the bounds themselves as the table says.
TEST_F(InputIO, ValuesOutsideThePhysicalRangesAreRefused) {
    Gd.ReadData(Form);
    const Bytes before = Everything(Gd);
    const struct {
        const char* Control;
        const char* Text;
        bool Accepted;
    } cases[] = {
        {"edLX", "0", false},           {"edLX", "-250", false},
        {"edLY", "1E6", false},         {"edDrawRate", "1E308", false},
        {"edDrawRate", "1E-300", false}, {"edDrawRate", "0,3", true},
        {"edZStep", "1E6", false},      {"edT0_Casting", "-273,15", false},
        {"edKdist", "1", false},        {"edKdist", "0", false},
        {"edlliq", "0", false},         {"edCSol", "0", false},
        {"edRoLiq", "-7000", false},    {"edAirEmis", "0", false},
        {"edAirEmis", "1", true},       {"edGW", "-1", false},
        {"edGW", "0", true},            {"edSpsWL4_Length", "0", false},
        {"edSpNH1_NzlHE", "-10", false}, {"edMouldWT", "150", false},
        {"edcfOutStep", "0", false},
    };
    for (const auto& c : cases) {
        FakeForm f = Form;
        f.Changed = nullptr;
        f.SetText(c.Control, c.Text);
        try {
            Gd.ReadData(f);
            EXPECT_TRUE(c.Accepted) << c.Control << " accepted " << c.Text;
        } catch (const EInputError& e) {
            EXPECT_FALSE(c.Accepted) << e.what();
            EXPECT_EQ(e.Field, c.Control);
            const std::string m = e.what();
            EXPECT_NE(m.find(FieldCaption(c.Control)), std::string::npos) << m;
            EXPECT_NE(m.find(RangeText(*FindInputRange(c.Control))), std::string::npos) << m;
            EXPECT_TRUE(Everything(Gd) == before) << c.Control;
        }
        Gd.ReadData(Form);  // back to the state before
    }
    // Pairs and choices: TSol below TLiq, T0 above TLiq, a radius for a bent axis
    // that leaves the inner face a radius of its own, the working length within
    // the mould and its sections adding up to it, the chosen two-phase capacity
    // held to its range.
    struct Pair {
        std::vector<std::pair<const char*, const char*>> Texts;
        const char* Select;
        const char* Field;
        std::vector<const char*> Sections = {};  // the mould's section lengths, when given
        int Row = 0;                             // the row of the grid cell named
        const char* Says = nullptr;              // the limit the message gives
    };
    auto form = [&](const Pair& p) {
        FakeForm f = Form;
        f.Changed = nullptr;
        for (const auto& [name, text] : p.Texts)
            f.SetText(name, text);
        if (p.Select)
            f.Select(p.Select);
        if (const int n = static_cast<int>(p.Sections.size())) {
            // Rows the count hides keep what they held.
            f.SetText("seMouldSecNumb", std::to_string(n));
            f.SetRowCount("sgMouldScKoefs", std::max(n + 1, f.RowCount("sgMouldScKoefs")));
            for (int i = 1; i <= n; ++i) {
                f.SetCell("sgMouldScKoefs", 0, i, std::to_string(i));
                f.SetCell("sgMouldScKoefs", 1, i, p.Sections[static_cast<size_t>(i - 1)]);
                if (f.Cell("sgMouldScKoefs", 2, i).empty())
                    f.SetCell("sgMouldScKoefs", 2, i, "1000");
            }
        }
        return f;
    };
    const Pair pairs[] = {
        {{{"edTSol", "1513"}}, nullptr, "edTSol"},
        {{{"edT0_Casting", "1470"}}, nullptr, "edT0_Casting"},
        {{{"edT0_Casting", "1513"}}, nullptr, "edT0_Casting"},  // at the liquidus (1513)
        {{{"edT0_Casting", "1500"}}, nullptr, "edT0_Casting"},  // inside the two-phase range
        // The limit is quoted as typed, not rounded to a value the field meets.
        {{{"edTLiq", "1513,35"}, {"edT0_Casting", "1513,3"}}, nullptr, "edT0_Casting", {}, 0,
         "температуры-ликвидус 1513,35 °C"},
        {{{"edTLiq", "1513,35"}, {"edTSol", "1513,4"}}, nullptr, "edTSol", {}, 0,
         "температуры-ликвидус 1513,35 °C"},
        {{{"edMouldLng", "0,72345"}, {"edMouldWLng", "0,7235"}}, nullptr, "edMouldWLng", {}, 0,
         "кристаллизатора 0,72345 м"},
        {{{"edAxRadius", "0"}}, "rbRad", "edAxRadius"},
        // Half of the default 250 mm thickness is 0,125 m.
        {{{"edAxRadius", "0,0001"}}, "rbRad", "edAxRadius", {}, 0, "0,125 м"},
        {{{"edAxRadius", "0,125"}}, "rbRad", "edAxRadius", {}, 0, "0,125 м"},
        {{{"edAxRadius", "0,1"}, {"edAxVert", "2"}}, "rbCurv", "edAxRadius", {}, 0, "0,125 м"},
        {{{"edLX", "3000"}, {"edAxRadius", "1,5"}}, "rbRad", "edAxRadius", {}, 0, "1,5 м"},
        {{{"edMouldWLng", "0,8"}}, nullptr, "edMouldWLng"},
        // Sections past the working length of 0,65 m (full length 0,73 m), short
        // of it, and one section with the second one hidden by the count.
        {{}, nullptr, "sgMouldScKoefs", {"0,2", "0,45", "0,5"}, 3, "1,15 м"},
        {{}, nullptr, "sgMouldScKoefs", {"0,2", "0,4"}, 2, "0,6 м"},
        {{}, nullptr, "sgMouldScKoefs", {"0,2"}, 1, "0,65 м"},
        {{{"edMouldWLng", "0,7"}}, nullptr, "sgMouldScKoefs", {"0,2", "0,45"}, 2, "0,7 м"},
        {{{"edCMush", ""}}, "rbFixCMush", "edCMush"},
        // The unchosen one of the two is disabled: its text that is no number
        // is shown at the radio button that enables it.
        {{{"edCMush", "500"}, {"edLc", "1e"}}, "rbFixCMush", "rbCalcCMush", {}, 0,
         "«Теплота кристаллизации (Дж/кг)»: «1e»"},
        {{{"edCMush", "7,2x"}}, "rbCalcCMush", "rbFixCMush", {}, 0, "«7,2x»"},
    };
    for (const auto& p : pairs) {
        FakeForm f = form(p);
        try {
            Gd.ReadData(f);
            ADD_FAILURE() << p.Field;
        } catch (const EInputError& e) {
            EXPECT_EQ(e.Field, p.Field) << e.what();
            EXPECT_EQ(e.Row, p.Row) << e.what();
            if (p.Says) {
                EXPECT_NE(std::string(e.what()).find(p.Says), std::string::npos) << e.what();
            }
        }
        EXPECT_TRUE(Everything(Gd) == before) << p.Field;
    }
    // Just inside: a radius above half the thickness, the vertical machine
    // without one, sections that add up to the working length in decimals
    // (0,1 + 0,2 is not 0,3 in binary), one section filling the mould while a
    // hidden row still holds another.
    const Pair inside[] = {
        {{{"edAxRadius", "0,126"}}, "rbRad", ""},
        {{{"edAxRadius", "0,126"}, {"edAxVert", "2"}}, "rbCurv", ""},
        {{{"edLX", "3000"}, {"edAxRadius", "1,51"}}, "rbRad", ""},
        {{{"edAxRadius", "0"}, {"edAxVert", "0"}}, "rbVert", ""},
        {{{"edMouldWLng", "0,3"}}, nullptr, "", {"0,1", "0,2"}},
        {{}, nullptr, "", {"0,65"}},
        {{{"edMouldWLng", "0,73"}}, nullptr, "", {"0,1", "0,2", "0,13", "0,3"}},
    };
    for (const auto& p : inside) {
        FakeForm f = form(p);
        EXPECT_NO_THROW(Gd.ReadData(f)) << p.Texts.size() << " texts, " << p.Sections.size()
                                        << " sections";
        Gd.ReadData(Form);  // back to the state before
    }
    // The mould grid names its cell.
    FakeForm f = Form;
    f.CellChanged = nullptr;
    f.SetCell("sgMouldScKoefs", 1, 2, "0");
    try {
        Gd.ReadData(f);
        ADD_FAILURE();
    } catch (const EInputError& e) {
        EXPECT_EQ(e.Field, "sgMouldScKoefs");
        EXPECT_EQ(e.Row, 2);
        EXPECT_EQ(e.Col, 1);
    }
}

// The setters and the time step refuse what the model cannot compute with.
TEST(InputSetters, RefuseCountsStepsAndSpeedsTheModelCannotUse) {
    // This test runs without the fixture, so it saves and restores the records itself.
    const auto saved = std::make_unique<TInputRecords>(TInputRecords::Capture());
    // Restores in its destructor, so an exception cannot skip it. It holds a reference into saved
    // and must be declared after it: locals are destroyed in reverse order, which keeps the
    // records alive until Apply has run.
    struct Restore {
        const TInputRecords& R;
        ~Restore() { R.Apply(); }
    } restore{*saved};
    TGetData gd;
    gd.SetDefaultData();
    const TDataCross cross = gd.Cross;
    // The grid step is a length divided by the number of nodes less one, so a single node would
    // mean division by zero. The smallest int32_t would even overflow in that subtraction.
    EXPECT_THROW(gd.SetGridX(1, 250), EZarnError);
    EXPECT_THROW(gd.SetGridX(std::numeric_limits<int32_t>::min(), 250), EZarnError);
    EXPECT_THROW(gd.SetGridY(10, 0), EZarnError);
    EXPECT_THROW(gd.SetGridY(10, std::nan("")), EZarnError);
    // Four refused calls must leave the grid untouched, byte for byte.
    EXPECT_EQ(std::memcmp(&cross, &gd.Cross, sizeof cross), 0);
    // The two ends are treated differently: too few nodes are an error, too many are reduced to
    // the limit.
    gd.SetGridX(std::numeric_limits<int32_t>::max(), 250);  // capped at 150
    EXPECT_EQ(gd.Cross.NX, 150);
    // Section counts and section numbers run from 1 to 10, so 0 and 11 test both sides.
    EXPECT_THROW(gd.SetMouldWater(0, 400, 25, 1000, 4200), EZarnError);
    EXPECT_THROW(gd.SetMouldWater(11, 400, 25, 1000, 4200), EZarnError);
    EXPECT_THROW(gd.SetMouldSection(11, 0.1, 1000), EZarnError);
    EXPECT_THROW(gd.SetMouldSectionK(0, 0.1, 1000, 1), EZarnError);
    const TAxisState axis = AxisState;
    const double inf = std::numeric_limits<double>::infinity();
    // The last pair consists of two finite positive numbers whose quotient overflows, so checking
    // the arguments one by one would miss it.
    const double cases[][2] = {{0.001, 0}, {0.001, -1}, {0.001, inf}, {0.001, std::nan("")},
                               {0, 1}, {-1, 1}, {inf, 1}, {1e300, 1e-300}};
    for (const auto& c : cases) {
        EXPECT_THROW(InitTimeStep(c[0], c[1]), EZarnError) << c[0] << " " << c[1];
        // A refused call must not leave AxisState half updated, for instance with a new step
        // beside the old time step.
        EXPECT_EQ(std::memcmp(&axis, &AxisState, sizeof axis), 0);
    }
}

// Rolls and bands lay exactly as many as counted, numbered along the face.
TEST_F(InputIO, ZoneCountsLayExactlyTheirElements) {
    // The texts go through the fixture's handlers, as typing would. Zone 2 is set up in full
    // because the larger zone count makes ReadData use it.
    Form.SetText("seSpNH1_RolCount", "3");
    Form.SetText("seSpNH1_NzlCount", "1");
    Form.SetText("seSpCount_NH", "2");
    Form.SetText("edSpsNH2_Length", "0,5");
    Form.SetText("seSpNH2_RolCount", "2");
    Form.SetText("seSpNH2_NzlCount", "3");
    Form.SetText("edSpNH2_RolLenght", "0,1");
    Form.SetText("edSpNH2_RoldQ", "1E5");
    Form.SetText("edSpNH2_NzlLenght", "0,1");
    Form.SetText("edSpNH2_NzlHE", "800");
    Gd.ReadData(Form);
    const TCoolZone& z1 = ZonesNH[1];
    // One band and three rolls share a single numbering, 1 to 4, in which the band comes first.
    EXPECT_EQ(z1.Bands[1].Num, 1);
    EXPECT_EQ(z1.Rolls[1].Num, 2);
    EXPECT_EQ(z1.Rolls[2].Num, 3);
    EXPECT_EQ(z1.Rolls[3].Num, 4);
    // The narrow face's second zone follows the first, numbered on from 4.
    const TCoolZone& z2 = ZonesNH[2];
    EXPECT_DOUBLE_EQ(z2.Start.Z, z1.Finish.Z);
    // The mould's working length and both zones add up: 0.65 + 0.42 + 0.5 = 1.57.
    EXPECT_DOUBLE_EQ(z2.Finish.Z, 1.57);
    EXPECT_EQ(z2.Rolls[1].Num, 5);
    // Two rolls and three bands take the numbers 5 to 9, so the last band ends the count. The
    // opposite narrow face must carry the same numbers.
    EXPECT_EQ(z2.Bands[3].Num, 9);
    EXPECT_EQ(z2.Bands[3].HTC, 800);
    EXPECT_EQ(ZonesNF[2].Bands[3].Num, 9);
    // The narrow faces' air cooling starts after their last zone.
    EXPECT_DOUBLE_EQ(AirZones[fNH].Start.Z, 1.57);
    // The air zone is 40 m long here, from 1.57 to 41.57.
    EXPECT_DOUBLE_EQ(AirZones[fNF].Finish.Z, 41.57);
}

TEST_F(InputIO, MachineTypeFromTheAxis) {
    // The type follows from the two lengths: no radius is vertical, a radius alone is radial, and
    // both together are curved. A negative radius fits none, and no button may be selected.
    const struct {
        double R, LV;
        const char* Selected;
    } cases[] = {{0, 0, "rbVert"}, {8, 0, "rbRad"}, {8, 2, "rbCurv"}, {-1, 0, nullptr}};
    for (const auto& c : cases) {
        FakeForm f;
        // Bound to the local form, so that selecting a button in ShowAxis runs its action on the
        // form under test.
        f.Changed = [&](const std::string& n) { InputFieldChanged(Gd, f, n); };
        AxRadius = c.R;
        AxVert = c.LV;
        Gd.ShowAxis(f);
        for (const char* rb : {"rbVert", "rbRad", "rbCurv"})
            EXPECT_EQ(f.Checked(rb), c.Selected && std::string(rb) == c.Selected) << rb << c.R;
        // The shown values stand after the radio button's action.
        EXPECT_EQ(f.Text("edAxRadius"), FormatGeneral(c.R, 4));
        EXPECT_EQ(f.Text("edAxVert"), FormatGeneral(c.LV, 4));
    }
    // Choosing a type by hand: vertical zeroes and locks both, radial frees R only.
    Form.Select("rbVert");
    EXPECT_EQ(Form.Text("edAxRadius"), "0");
    EXPECT_FALSE(Form.Enabled("edAxRadius"));
    EXPECT_FALSE(Form.Enabled("lbAxVert"));
    Form.Select("rbRad");
    EXPECT_TRUE(Form.Enabled("edAxRadius"));
    // Unlocking the field does not bring back the radius that the vertical choice erased.
    EXPECT_EQ(Form.Text("edAxRadius"), "0");
    EXPECT_FALSE(Form.Enabled("edAxVert"));
    Form.Select("rbCurv");
    EXPECT_TRUE(Form.Enabled("edAxVert"));
}

TEST_F(InputIO, ShowsAFixedHeatCapacityAndRoundedCoefficients) {
    // The heat of 272000 is recorded along with the fixed capacity, yet it is shown empty because
    // the other choice is in force.
    Gd.SetMushProps(1, 7200, 272000, 0.75);
    Kkr1 = 30.12345;
    Gd.ShowData(Form);
    EXPECT_EQ(Form.Text("edLc"), "");
    EXPECT_EQ(Form.Text("edCMush"), "7200");
    EXPECT_TRUE(Form.Enabled("edCMush"));
    EXPECT_FALSE(Form.Enabled("edLc"));
    EXPECT_EQ(Form.Text("edkkr1"), "30,12");
    Gd.ReadData(Form);
    // The window shows four digits, so showing and reading again stores 30.12 and the remaining
    // digits of 30.12345 are lost.
    EXPECT_DOUBLE_EQ(Kkr1, 30.12);
}

TEST_F(InputIO, ThreeWideZonesChainTheRest) {
    // The count limits the visible tabs, not the chain: zones 4 to 9 still get their starts and
    // ends, up to 19,43.
    CountWL = 3;
    Gd.ShowData(Form);
    EXPECT_EQ(Form.VisibleTabs("pgcSpWL"), 3);
    EXPECT_EQ(Form.Text("edSpsWL3_Finish"), "4,63");
    // Zone 4 starts at zone 3's end and keeps its recorded length of 1.6 m.
    EXPECT_EQ(Form.Text("edSpsWL4_Start"), "4,63");
    EXPECT_EQ(Form.Text("edSpsWL4_Length"), "1,6");
    EXPECT_EQ(Form.Text("edSpsWL9_Finish"), "19,43");
}

TEST_F(InputIO, ZoneLengthCascade) {
    const TInputRecords before = TInputRecords::Capture();
    Form.SetText("edSpsWL3_Length", "3");
    const double ends[] = {0, 1.07, 2.47, 5.47, 7.07, 8.67, 10.27, 11.87, 16.07, 20.27, 20.27};
    for (int k = 3; k <= 10; ++k) {
        EXPECT_NEAR(FinishWL[k], ends[k], 1e-9) << k;
        EXPECT_EQ(Form.Text(ZoneFinishEdit("WL", k)), FormatGeneral(ends[k], 4)) << k;
    }
    EXPECT_EQ(Form.Text("edSpsWL10_Start"), "20,27");
    EXPECT_EQ(Form.Text("edSpsWL3_Length"), "3");
    // No record moves while lengths are edited.
    EXPECT_EQ(std::memcmp(&before.ZonesWL, &ZonesWL, sizeof ZonesWL), 0);
    // A text that is no number yet changes nothing, and the user's text stands.
    Form.SetText("edSpsWL3_Length", "");
    EXPECT_EQ(Form.Text("edSpsWL4_Start"), "5,47");
    Form.SetText("edSpsWL3_Length", "2,");
    Form.SetText("edSpsWL3_Length", "2,5");
    EXPECT_EQ(Form.Text("edSpsWL3_Length"), "2,5");
    EXPECT_EQ(Form.Text("edSpsWL3_Finish"), "4,97");
    // The narrow face cascades to its second zone.
    Form.SetText("edSpsNH1_Length", "0,5");
    EXPECT_EQ(Form.Text("edSpsNH2_Start"), "1,15");
    // A later length typed with more digits than the display shows keeps
    // its text, and its value, when an earlier zone changes.
    Form.SetText("edSpsWL5_Length", "1,6125");
    Form.SetText("edSpsWL2_Length", "1,5");
    EXPECT_EQ(Form.Text("edSpsWL5_Length"), "1,6125");
    EXPECT_EQ(LenWL[5], 1.6125);
    EXPECT_EQ(FinishWL[5], StartWL[5] + 1.6125);
    // A later length that is no number keeps its text when an earlier zone
    // changes (the start refuses it); its start and end follow the chain
    // with the length the zone had.
    for (const char* typed : {"", "1-5", "1E"}) {
        Form.SetText("edSpsWL5_Length", typed);
        Form.SetText("edSpsWL2_Length", "1,3");
        EXPECT_EQ(Form.Text("edSpsWL5_Length"), typed);
        EXPECT_EQ(Form.Text("edSpsWL5_Start"), FormatGeneral(FinishWL[4], 4)) << typed;
        EXPECT_EQ(Form.Text("edSpsWL5_Finish"), FormatGeneral(FinishWL[4] + 1.6125, 4)) << typed;
        Form.SetText("edSpsWL2_Length", "1,5");
    }
    Form.SetText("edSpsNH2_Length", "");
    Form.SetText("edSpsNH1_Length", "0,6");
    EXPECT_EQ(Form.Text("edSpsNH2_Length"), "");
    Form.SetText("edSpsWL5_Length", "1,6125");
    // Lengths whose ends overflow: no start or end field shows "INF", and
    // every length keeps its text, also when an earlier zone changes again.
    Form.SetText("edSpsWL6_Length", "1E308");
    Form.SetText("edSpsWL7_Length", "1E308");
    Form.SetText("edSpsWL2_Length", "1,4");
    for (int k = 1; k <= 10; ++k)
        for (const std::string& f : {ZoneStartEdit("WL", k), ZoneFinishEdit("WL", k)})
            EXPECT_TRUE(TryStrToFloat(Form.Text(f)).has_value()) << f << ": " << Form.Text(f);
    Form.SetText("edSpsWL6_Length", "1");
    EXPECT_EQ(Form.Text("edSpsWL6_Length"), "1");
    EXPECT_EQ(Form.Text("edSpsWL7_Length"), "1E308");
    EXPECT_EQ(LenWL[7], 1E308);
    for (int k = 1; k <= 10; ++k)
        for (const std::string& f : {ZoneStartEdit("WL", k), ZoneFinishEdit("WL", k)})
            EXPECT_TRUE(TryStrToFloat(Form.Text(f)).has_value()) << f << ": " << Form.Text(f);
}

TEST_F(InputIO, MouldGridSpeedLaw) {
    auto cell = [&](int c, int r) { return Form.Cell("sgMouldScKoefs", c, r); };
    Form.SetCell("sgMouldScKoefs", 3, 1, "1500");  // K2 still 0: nothing defined yet
    EXPECT_EQ(cell(2, 1), "1890");
    EXPECT_EQ(Mould.Sections[1].HTC, 1890);
    EXPECT_EQ(Mould.Sections[1].K1, 1500);
    Form.SetCell("sgMouldScKoefs", 4, 1, "1");
    EXPECT_EQ(cell(2, 1), "1500");
    Form.SetCell("sgMouldScKoefs", 4, 1, "4");
    EXPECT_EQ(cell(2, 1), "750");
    EXPECT_EQ(Mould.Sections[1].HTC, 750);
    // The law takes the record's speed (1 m/min), never the speed field,
    // which a task reads only when it starts: whatever speed is typed, before
    // or after K1 and K2, the coefficient is the one shown, 1500 * sqrt(1 / 4).
    for (const char* speed : {"2", "4", "-", "0,5"}) {
        Form.SetText("edDrawRate", speed);
        Form.SetCell("sgMouldScKoefs", 4, 1, "4,0");
        EXPECT_EQ(cell(2, 1), "750") << speed;
        EXPECT_EQ(Mould.Sections[1].HTC, 750) << speed;
    }
    Form.SetText("edDrawRate", "1");
    // A non-positive reference speed, or one so small that the coefficient
    // overflows, leaves the coefficient as it stands.
    Form.SetCell("sgMouldScKoefs", 2, 1, "2000");
    for (const char* k2 : {"0", "1E-320"}) {
        Form.SetCell("sgMouldScKoefs", 4, 1, k2);
        EXPECT_EQ(cell(2, 1), "2000") << k2;
        EXPECT_EQ(Mould.Sections[1].HTC, 750) << k2;
    }
    // Texts that do not convert yet, and the length and coefficient columns, recompute nothing.
    Form.SetCell("sgMouldScKoefs", 4, 1, "-");
    Form.SetCell("sgMouldScKoefs", 1, 2, "0,5");
    EXPECT_DOUBLE_EQ(Mould.Sections[2].Length, 0.45);
    EXPECT_EQ(cell(2, 2), "1420");
    // Rows beyond the grid are never touched.
    Gd.MouldGridEdited(Form, 11, 3);
    Gd.MouldGridEdited(Form, 0, 3);
}

TEST_F(InputIO, MouldGridRowsFollowTheClampedCount) {
    // While typing, a count above the range is limited to 10 for the grid, giving 11 rows with the
    // header; ReadData would refuse such a count. An empty text, as below, leaves the rows alone.
    Form.SetText("seMouldSecNumb", "25");
    EXPECT_EQ(Form.RowCount("sgMouldScKoefs"), 11);
    EXPECT_EQ(Form.Cell("sgMouldScKoefs", 0, 10), "10");
    Form.SetText("seMouldSecNumb", "");
    EXPECT_EQ(Form.RowCount("sgMouldScKoefs"), 11);
    Form.SetText("seMouldSecNumb", "3");
    EXPECT_EQ(Form.RowCount("sgMouldScKoefs"), 4);
    EXPECT_EQ(Form.Cell("sgMouldScKoefs", 1, 2), "0,45");  // other cells keep their texts
}

TEST_F(InputIO, ZoneCountSpinsSetTheTabs) {
    Form.SetText("seSpCount_NH", "2");
    EXPECT_EQ(Form.VisibleTabs("pgcSpNH"), 2);
    Form.SetText("seSpCount_WL", "4");
    EXPECT_EQ(Form.VisibleTabs("pgcSpWL"), 4);
    // A roll count is a spin with a similar name but belongs to one zone, so the handler must not
    // take it for a zone count and change the tabs.
    Form.SetText("seSpNH1_RolCount", "5");
    EXPECT_EQ(Form.Text("seSpNH1_RolCount"), "5");
    EXPECT_EQ(Form.VisibleTabs("pgcSpWL"), 4);
    EXPECT_EQ(Form.VisibleTabs("pgcSpNH"), 2);
}

}  // namespace
