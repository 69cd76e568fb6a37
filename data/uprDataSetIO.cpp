#include "data/uprDataSetIO.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "data/uprConf.h"
#include "data/uprConv.h"
#include "data/uprErrors.h"
#include "data/uprInputChecks.h"
#include "model/uprResearchTools.h"

// Working copies of each zone's length, start and finish in metres along the axis, indexed from 1.
// ShowData fills them from the zone records and ZoneCascade changes them during typing, while the
// records themselves stay as they are until ReadData rebuilds them from the edits.
TRangeArray<double, 1, MaxZones> LenNH{}, StartNH{}, FinishNH{};
TRangeArray<double, 1, MaxZones> LenWL{}, StartWL{}, FinishWL{};

void TInputRecords::Take() {
    AxRadius = ::AxRadius;
    AxVert = ::AxVert;
    DrawRate = ::DrawRate;
    ZStep = ::ZStep;
    T0Casting = ::T0Casting;
    Mould = ::Mould;
    ZonesNH = ::ZonesNH;
    ZonesNF = ::ZonesNF;
    ZonesWL = ::ZonesWL;
    ZonesWR = ::ZonesWR;
    CountNH = ::CountNH;
    CountNF = ::CountNF;
    CountWL = ::CountWL;
    CountWR = ::CountWR;
    AirZones = ::AirZones;
    AxisState = ::AxisState;
    SolidFracModel = ::SolidFracModel;
}

TInputRecords TInputRecords::Capture() {
    TInputRecords r;
    r.Take();
    return r;
}

std::unique_ptr<TInputRecords> TInputRecords::CaptureOnHeap() {
    auto r = std::make_unique<TInputRecords>();
    r->Take();
    return r;
}

// Writes the snapshot back over the globals. Without :: on the left each line would name the
// member itself, which cannot be assigned in a const method.
void TInputRecords::Apply() const {
    ::AxRadius = AxRadius;
    ::AxVert = AxVert;
    ::DrawRate = DrawRate;
    ::ZStep = ZStep;
    ::T0Casting = T0Casting;
    ::Mould = Mould;
    ::ZonesNH = ZonesNH;
    ::ZonesNF = ZonesNF;
    ::ZonesWL = ZonesWL;
    ::ZonesWR = ZonesWR;
    ::CountNH = CountNH;
    ::CountNF = CountNF;
    ::CountWL = CountWL;
    ::CountWR = CountWR;
    ::AirZones = AirZones;
    ::AxisState = AxisState;
    ::SolidFracModel = SolidFracModel;
}

// The values are matched by position, so their order here has to follow the order in which
// TInputSettings declares its members.
TInputSettings TInputSettings::Capture() {
    return {::Kkr1, ::Kkr2, ::StopModeDef, ::Diagdz, ::Diagdx};
}

void TInputSettings::Apply() const {
    ::Kkr1 = Kkr1;
    ::Kkr2 = Kkr2;
    ::StopModeDef = StopModeDef;
    ::Diagdz = Diagdz;
    ::Diagdx = Diagdx;
}

// ---------------------------------------------------------------------------
// Control names and captions

namespace {

// Joins the parts without separators: "edSps", "NH", 2 and "_Start" give edSpsNH2_Start.
std::string ZoneName(const char* Prefix, const std::string& Face, int K, const char* Suffix) {
    return Prefix + Face + std::to_string(K) + Suffix;
}

}  // namespace

// The bounds of a zone use the prefix edSps, its roll and band data edSp, and its counters seSp.
// These strings are lookup keys into the form, spelling included. InputFieldChanged tests the seSp
// prefix and the _RolCount and _NzlCount endings literally, so a renaming here has to be carried
// over there.
std::string ZoneLengthEdit(const std::string& Face, int K) { return ZoneName("edSps", Face, K, "_Length"); }
std::string ZoneStartEdit(const std::string& Face, int K) { return ZoneName("edSps", Face, K, "_Start"); }
std::string ZoneFinishEdit(const std::string& Face, int K) { return ZoneName("edSps", Face, K, "_Finish"); }
std::string ZoneRolCountSpin(const std::string& Face, int K) { return ZoneName("seSp", Face, K, "_RolCount"); }
std::string ZoneNzlCountSpin(const std::string& Face, int K) { return ZoneName("seSp", Face, K, "_NzlCount"); }
std::string ZoneRolLengthEdit(const std::string& Face, int K) { return ZoneName("edSp", Face, K, "_RolLenght"); }
std::string ZoneRolHeatEdit(const std::string& Face, int K) { return ZoneName("edSp", Face, K, "_RoldQ"); }
std::string ZoneNzlLengthEdit(const std::string& Face, int K) { return ZoneName("edSp", Face, K, "_NzlLenght"); }
std::string ZoneNzlHTCEdit(const std::string& Face, int K) { return ZoneName("edSp", Face, K, "_NzlHE"); }

std::string FieldCaption(const std::string& Name) {
    static const std::map<std::string, std::string> captions = {
        {"edAxRadius", "Радиус изгиба (м)"},
        {"edAxVert", "Длина вертикального участка (м)"},
        {"edDrawRate", "Скорость вытягивания заготовки (м/мин)"},
        {"edZStep", "Шаг сетки в направлении технологической оси (мм)"},
        {"edT0_Casting", "Начальная температура расплава на мениске (°C)"},
        {"edLX", "LX (мм)"},
        {"edLY", "LY (мм)"},
        {"seNX_Casting", "NX"},
        {"seNY_Casting", "NY"},
        {"edTLiq", "Температура-ликвидус стали (°C)"},
        {"edRoLiq", "Плотность стали при температуре-ликвидус (кг/м3)"},
        {"edlliq", "Теплопроводность стали при температуре-ликвидус (Вт/м/К)"},
        {"edCLiq", "Теплоемкость стали при температуре-ликвидус (Дж/кг/К)"},
        {"edTSol", "Температура-солидус стали (°C)"},
        {"edRoSol", "Плотность стали при температуре-солидус (кг/м3)"},
        {"edlsol", "Теплопроводность стали при температуре-солидус (Вт/м/К)"},
        {"edCSol", "Теплоемкость стали при температуре-солидус (Дж/кг/К)"},
        {"edCMush", "Фиксированное значение теплоемкости в двухфазной зоне (Дж/кг/К)"},
        {"edLc", "Теплота кристаллизации (Дж/кг)"},
        {"edKdist", "Коэффициент распределения примеси (в долях от единицы)"},
        {"edMouldLng", "Полная длина кристаллизатора (м)"},
        {"edMouldWLng", "Рабочая длина кристаллизатора (м)"},
        {"edMouldWallwd", "Толщина стенки (мм)"},
        {"edGW", "Расход воды, м3/час"},
        {"edMouldWT", "Температура охлаждающей первичной воды (°C)"},
        {"edrogw", "Плотность воды, кг/м3"},
        {"edCGW", "Теплоемкость воды, Дж/кгК"},
        {"edkkr1", "Калибровочный к-т кристаллизации в кристаллизаторе (мм/мин^0,5)"},
        {"edkkr2", "Калибровочный к-т кристаллизации ниже кристаллизатора (мм/мин^0,5)"},
        {"edSpTW_NH", "Узкая грань: температура охлаждающей воды, °C"},
        {"edSpTW_WL", "Широкая грань: температура охлаждающей воды, °C"},
        {"edAirT", "Температура охлаждающего воздуха, °C"},
        {"edAirHE", "К-т конвективной теплоотдачи при воздушном охлаждении, Вт/(м2К)"},
        {"edAirEmis", "Степень черноты поверхности заготовки"},
        {"seMouldSecNumb", "Количество участков разбиения кристаллизатора"},
        {"seSpCount_NH", "Количество зон водоохлаждения для узкой грани"},
        {"seSpCount_WL", "Количество зон водоохлаждения для широкой грани"},
        {"seDiagdz", "Величина шага dz в направлении технологической оси (в пикселях)"},
        {"seDiagdx", "Величина шага dx в поперечном направлении (в пикселях)"},
        {"edcfOutStep", "Период вывода информации, м"},
        {"edcfRulStep", "Большой шаг линейки, м"},
    };
    if (auto it = captions.find(Name); it != captions.end())
        return it->second;
    // Zone fields: edSpsWL3_Length, seSpNH1_RolCount, edSpWL7_NzlHE, ...
    for (const std::string face : {"NH", "WL"}) {
        const std::string faceName = face == "NH" ? "Узкая грань" : "Широкая грань";
        for (int k = 1; k <= 10; ++k) {
            const std::string zone = faceName + ", зона " + std::to_string(k) + ": ";
            if (Name == ZoneLengthEdit(face, k))
                return zone + "длина зоны, м";
            if (Name == ZoneRolCountSpin(face, k))
                return zone + "кол-во роликов";
            if (Name == ZoneNzlCountSpin(face, k))
                return zone + "кол-во полос форсуночного охлаждения";
            if (Name == ZoneRolLengthEdit(face, k))
                return zone + "длина области контакта ролик-заготовка, м";
            if (Name == ZoneRolHeatEdit(face, k))
                return zone + "к-во теплоты, отводимой роликом, Вт";
            if (Name == ZoneNzlLengthEdit(face, k))
                return zone + "длина полосы форсуночного охлаждения, м";
            if (Name == ZoneNzlHTCEdit(face, k))
                return zone + "к-т теплоотдачи при форсуночном охлаждении, Вт/(м2К)";
        }
    }
    return Name;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

// Digits for ordinary fields. ReadData parses the displayed text, so a value that is shown and
// read back is only as exact as this formatting leaves it. The step and temperature limit settings
// use the larger number below.
constexpr int DisplayDigits = 4;
constexpr int SettingDigits = 15;

std::string Fmt(double V) { return FormatGeneral(V, DisplayDigits); }

// Indexed by grid column: 0 is the row number, 1 the length, 2 the heat transfer coefficient, 3
// and 4 the two K values.
const char* const MouldColumns[] = {"№ зоны", "Длина зоны, м", "К-т теплопередачи, Вт/(м2*К)",
                                    "K1кр", "K2кр"};

// Col indexes MouldColumns unchecked and must lie in 0 to 4. Row is the section number, because
// row 0 of the grid is its heading.
std::string CellCaption(int Col, int Row) {
    return "Кристаллизатор, секция " + std::to_string(Row) + ": " + MouldColumns[Col];
}

// The limits of a field for its messages: " (допустимые значения: ...)", or
// nothing for a field without a range.
std::string LimitsText(const std::string& Key) {
    const TInputRange* range = FindInputRange(Key);
    return range ? " (допустимые значения: " + RangeText(*range) + ")" : std::string();
}

// An empty text or one that is no number, in a field whose range Key names
// (empty: the field is not held to a range): the field and its limits named,
// the window shown at it.
[[noreturn]] void BadNumber(const std::string& Field, const std::string& Caption,
                            const std::string& Text, int Row = 0, int Col = 0,
                            const std::string& Key = {}) {
    const std::string limits = Key.empty() ? std::string() : LimitsText(Key);
    if (Text.empty())
        throw EInputError(Field, "Не заполнено поле «" + Caption + "»" + limits, Row, Col);
    throw EInputError(Field, "Неверное число в поле «" + Caption + "»: «" + ShortText(Text) + "»" + limits,
                      Row, Col);
}

// A number outside the physical range of its field.
void CheckRange(const std::string& Key, double V, const std::string& Field,
                const std::string& Caption, const std::string& Text, int Row = 0, int Col = 0) {
    // Key selects the range and Field the control to report. They differ for the grid, whose
    // columns each have their own key but share one control. A key without a registered range
    // accepts every number.
    const TInputRange* range = FindInputRange(Key);
    if (!range || range->Contains(V))
        return;
    throw EInputError(Field,
                      "Значение «" + ShortText(Text) + "» в поле «" + Caption +
                          "» вне допустимых пределов: " + RangeText(*range),
                      Row, Col);
}

// An edit's number, held to the range of its field.
double Num(const IInputForm& Form, const std::string& Name) {
    const std::string text = Form.Text(Name);
    const auto v = TryStrToFloat(text);
    if (!v)
        BadNumber(Name, FieldCaption(Name), text, 0, 0, Name);
    CheckRange(Name, *v, Name, FieldCaption(Name), text);
    return *v;
}

// An edit that counts as 0 when empty (the unchosen one of the two-phase
// heat capacity and the latent heat): a number, not held to a range.  The
// unchosen edit is disabled, so a text that is no number is shown at Choice,
// the radio button that enables it.
double NumOrZero(const IInputForm& Form, const std::string& Name, const std::string& Choice) {
    const std::string text = Form.Text(Name);
    if (text.empty())
        return 0;
    if (auto v = TryStrToFloat(text))
        return *v;
    BadNumber(Choice, FieldCaption(Name), text);
}

// The chosen one of the two: an empty text is 0, then held to its range.
double ChosenNum(const IInputForm& Form, const std::string& Name) {
    if (Form.Text(Name).empty()) {
        // A zero outside the field's range is reported as the empty field it is.
        const TInputRange* range = FindInputRange(Name);
        if (range && !range->Contains(0))
            BadNumber(Name, FieldCaption(Name), "", 0, 0, Name);
        return 0;
    }
    return Num(Form, Name);
}

double CellNum(const IInputForm& Form, int Col, int Row) {
    const std::string text =
        Row < Form.RowCount("sgMouldScKoefs") ? Form.Cell("sgMouldScKoefs", Col, Row) : "";
    const auto v = TryStrToFloat(text);
    if (!v)
        BadNumber("sgMouldScKoefs", CellCaption(Col, Row), text, Row, Col,
                  "sgMouldScKoefs." + std::to_string(Col));
    CheckRange("sgMouldScKoefs." + std::to_string(Col), *v, "sgMouldScKoefs", CellCaption(Col, Row),
               text, Row, Col);
    return *v;
}

// A spin edit's value: its text must be a whole number within its range.
int Spin(const IInputForm& Form, const std::string& Name) {
    // The raw text is examined rather than SpinValue, so that an empty or unfinished entry is
    // reported and not silently replaced by some number.
    const std::string text = Form.Text(Name);
    const int lo = Form.SpinMin(Name);
    // Keeps the interval from being empty: with a minimum of 1 and a maximum of 0 the upper bound
    // becomes 1, and 1 is the single accepted value.
    const int hi = std::max(lo, Form.SpinMax(Name));
    const auto v = TryStrToInt(text);
    if (!v || *v < lo || *v > hi) {
        const std::string range = "целое число от " + std::to_string(lo) + " до " + std::to_string(hi);
        if (text.empty())
            throw EInputError(Name, "Не заполнено поле «" + FieldCaption(Name) + "» (" + range + ")");
        throw EInputError(Name, "В поле «" + FieldCaption(Name) + "» должно быть " + range + ", а не «" +
                                    ShortText(text) + "»");
    }
    // The cast cannot lose anything, because the value already lies between two int bounds.
    return static_cast<int>(*v);
}

TAxisPoint PointAt(double Z) {
    TAxisPoint p{};
    SetAxisPoint(p, Z);
    return p;
}

// A zone's rolls and bands lie one after another from the zone's start, and
// the next zone (or the air) starts at the zone's end whatever they take; a
// face's cooling goes from segment to segment in table order.  Elements
// running past the zone's end would therefore take the cooling of the next
// zone's first elements, which would each be passed in one axial step.
// Elements falling short leave a gap, which the next segment cools.  The
// slack takes only the rounding of the running sums.
void CheckZoneFilled(const TCoolZone& Zone, const std::string& Face, int K) {
    constexpr double ElementsSlack = 1e-9;  // m
    double end = Zone.Start.Z;
    if (Zone.RolCount > 0)
        end = std::max(end, Zone.Rolls[Zone.RolCount].Finish.Z);
    if (Zone.NzlCount > 0)
        end = std::max(end, Zone.Bands[Zone.NzlCount].Finish.Z);
    if (end - Zone.Finish.Z > ElementsSlack) {
        // The message quotes the elements' lengths as typed, not the
        // difference of two running sums of positions (7,10000000000001).
        double total = 0;
        if (Zone.RolCount > 0)
            total += Zone.RolCount * Zone.Rolls[1].Length;
        if (Zone.NzlCount > 0)
            total += Zone.NzlCount * Zone.Bands[1].Length;
        const std::string field = ZoneLengthEdit(Face, K);
        throw EInputError(field, "Ролики и полосы форсуночного охлаждения зоны занимают " +
                                     FormatGeneral(total, 15) +
                                     " м, больше значения в поле «" + FieldCaption(field) + "» " +
                                     FormatGeneral(Zone.Length, 15) + " м");
    }
}

// Zone 1 of a face from the face's zone-1 controls.
void ReadFirstZone(TGetData& Data, const IInputForm& Form, TCoolZone& Zone, const std::string& Face) {
    Zone.Start = Mould.Finish;
    Zone.Length = Num(Form, ZoneLengthEdit(Face, 1));
    Zone.Finish = PointAt(Zone.Start.Z + Zone.Length);
    Zone.RolCount = Spin(Form, ZoneRolCountSpin(Face, 1));
    Zone.NzlCount = Spin(Form, ZoneNzlCountSpin(Face, 1));
    // The fields are read (and the first bad one reported) in the order of
    // the face's input table: the narrow face's bands first, the wide
    // face's first zone as its later zones.
    double rollLength, rollHeat, bandLength, bandHTC;
    if (Face == "NH") {
        bandLength = Num(Form, ZoneNzlLengthEdit(Face, 1));
        bandHTC = Num(Form, ZoneNzlHTCEdit(Face, 1));
        rollLength = Num(Form, ZoneRolLengthEdit(Face, 1));
        rollHeat = Num(Form, ZoneRolHeatEdit(Face, 1));
    } else {
        rollLength = Num(Form, ZoneRolLengthEdit(Face, 1));
        bandLength = Num(Form, ZoneNzlLengthEdit(Face, 1));
        rollHeat = Num(Form, ZoneRolHeatEdit(Face, 1));
        bandHTC = Num(Form, ZoneNzlHTCEdit(Face, 1));
    }
    Data.LayFirstZone(Zone, bandLength, bandHTC, rollLength, rollHeat);
    CheckZoneFilled(Zone, Face, 1);
}

// A later zone K of a face, after zone K-1.
void ReadLaterZone(TGetData& Data, const IInputForm& Form, TZoneArray& Zones, const std::string& Face,
                   int K, int32_t& Num_, double WaterT) {
    const double length = Num(Form, ZoneLengthEdit(Face, K));
    const int rolls = Spin(Form, ZoneRolCountSpin(Face, K));
    const int bands = Spin(Form, ZoneNzlCountSpin(Face, K));
    const double rollLength = Num(Form, ZoneRolLengthEdit(Face, K));
    const double bandLength = Num(Form, ZoneNzlLengthEdit(Face, K));
    const double rollHeat = Num(Form, ZoneRolHeatEdit(Face, K));
    const double bandHTC = Num(Form, ZoneNzlHTCEdit(Face, K));
    Data.BuildZone(Zones[K], Num_, Zones[K - 1].Finish, length, rolls, bands, rollLength,
                   bandLength, rollHeat, bandHTC, WaterT);
    CheckZoneFilled(Zones[K], Face, K);
}

void ReadDataSteps(TGetData& Data, IInputForm& Form) {
    Data.ReadAxis(Form);
    InitTimeStep(ZStep, DrawRate);
    Data.SetT0(Num(Form, "edT0_Casting"));

    const double lx = Num(Form, "edLX");
    Data.SetGridX(Spin(Form, "seNX_Casting"), lx);
    // A bent machine's radius is the bend of the strand's axis (the line the
    // longitudinal diagram bends, with the strand's two halves on either
    // side), so the inner face runs half a thickness nearer the centre and
    // must keep a radius of its own.  ReadAxis has read it.
    if ((Form.Checked("rbRad") || Form.Checked("rbCurv")) && !(AxRadius > Data.Cross.LXHalf))
        throw EInputError("edAxRadius", "Значение в поле «" + FieldCaption("edAxRadius") +
                                            "» должно быть больше половины толщины заготовки " +
                                            FormatGeneral(Data.Cross.LXHalf, 15) +
                                            " м: радиус задается по оси заготовки, и у внутренней "
                                            "грани он должен оставаться больше нуля");
    const double ly = Num(Form, "edLY");
    Data.SetGridY(Spin(Form, "seNY_Casting"), ly);

    {
        const double t = Num(Form, "edTLiq"), ro = Num(Form, "edRoLiq"),
                     lambda = Num(Form, "edlliq"), c = Num(Form, "edCLiq");
        Data.SetLiqProps(t, ro, lambda, c);
    }
    {
        const double t = Num(Form, "edTSol"), ro = Num(Form, "edRoSol"),
                     lambda = Num(Form, "edlsol"), c = Num(Form, "edCSol");
        Data.SetSolProps(t, ro, lambda, c);
        if (!(Data.Phys.TSol < Data.Phys.TLiq))
            throw EInputError("edTSol", "Значение в поле «" + FieldCaption("edTSol") +
                                            "» должно быть ниже температуры-ликвидус " +
                                            FormatGeneral(KToC(Data.Phys.TLiq), 15) + " °C");
        // The melt enters the mould above its liquidus: the model cannot start
        // from a meniscus inside the two-phase range.
        if (!(T0Casting > Data.Phys.TLiq))
            throw EInputError("edT0_Casting", "Значение в поле «" + FieldCaption("edT0_Casting") +
                                                  "» должно быть выше температуры-ликвидус " +
                                                  FormatGeneral(KToC(Data.Phys.TLiq), 15) + " °C");
    }
    {
        const bool fix = Form.Checked("rbFixCMush");
        const double cMush = fix ? ChosenNum(Form, "edCMush") : NumOrZero(Form, "edCMush", "rbFixCMush");
        const double lc = fix ? NumOrZero(Form, "edLc", "rbCalcCMush") : ChosenNum(Form, "edLc");
        const double kdist = Num(Form, "edKdist");
        Data.SetMushProps(fix ? 1 : 0, cMush, lc, kdist);
    }
    SolidFracModel = 1;

    {
        const double length = Num(Form, "edMouldLng"), work = Num(Form, "edMouldWLng"),
                     wall = Num(Form, "edMouldWallwd");
        if (work > length)
            throw EInputError("edMouldWLng", "Значение в поле «" + FieldCaption("edMouldWLng") +
                                                 "» не может быть больше полной длины кристаллизатора " +
                                                 FormatGeneral(length, 15) + " м");
        Data.SetMouldGeom(length, work, wall);
        const double flow = Num(Form, "edGW"), t = Num(Form, "edMouldWT"),
                     ro = Num(Form, "edrogw"), c = Num(Form, "edCGW");
        Data.SetMouldWater(Spin(Form, "seMouldSecNumb"), flow, t, ro, c);
        for (int i = 1; i <= Mould.SecCount; ++i) {
            const double len = CellNum(Form, 1, i);
            const double htc = CellNum(Form, 2, i);
            Data.SetMouldSection(i, len, htc);
        }
        // The sections cool the mould from the meniscus to its exit, where the
        // spray zones begin; a face's cooling goes from segment to segment in
        // table order.  A last section ending past the exit would keep the
        // mould's cooling over the first spray elements, one ending short of it
        // would let the first spray band cool inside the mould.  The slack takes
        // only the rounding of the running sum: it lies far below the shortest
        // axial step (0,1 mm).
        constexpr double SectionsSlack = 1e-9;  // m
        const int n = Mould.SecCount;
        const double end = Mould.Sections[n].Finish.Z;
        if (!(std::fabs(end - Mould.Finish.Z) <= SectionsSlack)) {
            const std::string what = n == 1 ? "Длина секции 1 кристаллизатора "
                                            : "Сумма длин секций 1–" + std::to_string(n) +
                                                  " кристаллизатора ";
            throw EInputError("sgMouldScKoefs",
                              what + FormatGeneral(end, 15) + " м (столбец «" + MouldColumns[1] +
                                  "») должна быть равна значению в поле «" +
                                  FieldCaption("edMouldWLng") + "» " +
                                  FormatGeneral(Mould.Finish.Z, 15) + " м",
                              n, 1);
        }
    }

    Kkr1 = Num(Form, "edkkr1");
    Kkr2 = Num(Form, "edkkr2");

    // Narrow faces: zone 1 from the mould exit, zone 2 chained after it.
    CountNH = Spin(Form, "seSpCount_NH");
    const double waterNH = CToK(Num(Form, "edSpTW_NH"));
    for (int k = 1; k <= CountNH; ++k)
        ZonesNH[k].WaterT = waterNH;
    ReadFirstZone(Data, Form, ZonesNH[1], "NH");
    int32_t num = ZonesNH[1].RolCount + ZonesNH[1].NzlCount;
    for (int k = 2; k <= CountNH; ++k)
        ReadLaterZone(Data, Form, ZonesNH, "NH", k, num, waterNH);

    // Wide faces.
    CountWL = Spin(Form, "seSpCount_WL");
    const double waterWL = CToK(Num(Form, "edSpTW_WL"));
    for (int k = 1; k <= CountWL; ++k)
        ZonesWL[k].WaterT = waterWL;
    ReadFirstZone(Data, Form, ZonesWL[1], "WL");
    num = ZonesWL[1].RolCount + ZonesWL[1].NzlCount;
    for (int k = 2; k <= CountWL; ++k)
        ReadLaterZone(Data, Form, ZonesWL, "WL", k, num, waterWL);

    {
        const double t = Num(Form, "edAirT"), htc = Num(Form, "edAirHE"),
                     emis = Num(Form, "edAirEmis");
        Data.CopyFacesAndAir(t, htc, emis);
    }

    Diagdz = Spin(Form, "seDiagdz");
    Diagdx = Spin(Form, "seDiagdx");
    // Taken while they are typed; here only held to their ranges.
    Num(Form, "edcfOutStep");
    Num(Form, "edcfRulStep");
    if (Form.Checked("rbStopMould"))
        StopModeDef = smMould;
    if (Form.Checked("rbStopTsol"))
        StopModeDef = smTsol;
    if (Form.Checked("rbStopCustom"))
        StopModeDef = smCustom;
}

}  // namespace

void TGetData::ReadAxis(IInputForm& Form) {
    const double radius = Num(Form, "edAxRadius");
    const double vert = Num(Form, "edAxVert");
    const double speed = Num(Form, "edDrawRate");
    const double dz = Num(Form, "edZStep");
    AxRadius = radius;
    AxVert = vert;
    DrawRate = speed / 60;
    ZStep = MMToM(dz);
}

void TGetData::ReadData(IInputForm& Form) {
    // On the heap: the records fill a few hundred kilobytes, more than a
    // small stack holds.
    const auto records = TInputRecords::CaptureOnHeap();
    const TInputSettings settings = TInputSettings::Capture();
    const TDataCross cross = Cross;
    const TDataPhys phys = Phys;
    try {
        ReadDataSteps(*this, Form);
    } catch (...) {
        records->Apply();
        settings.Apply();
        Cross = cross;
        Phys = phys;
        throw;
    }
    if (Form.Text("edLc").empty())
        Form.SetText("edLc", "0");
    if (Form.Text("edCMush").empty())
        Form.SetText("edCMush", "0");
}

// ---------------------------------------------------------------------------
// Showing

void TGetData::ShowAxis(IInputForm& Form) {
    // The machine type is not stored but derived from the two numbers: radius 10 with vertical
    // part 0 is radial, radius 10 with 2.5 is curved. The button is selected before the texts are
    // written, so any zeros its change handler puts into the edits are overwritten.
    if (AxRadius == 0)
        Form.Select("rbVert");
    else if (AxRadius > 0 && AxVert == 0)
        Form.Select("rbRad");
    else if (AxRadius > 0 && AxVert > 0)
        Form.Select("rbCurv");
    Form.SetText("edAxRadius", Fmt(AxRadius));
    Form.SetText("edAxVert", Fmt(AxVert));
    Form.SetText("edDrawRate", Fmt(DrawRate * 60));
    Form.SetText("edZStep", Fmt(ZStep * 1000));
}

// The record is in kelvin and the field in °C.
void TGetData::ShowT0(IInputForm& Form) { Form.SetText("edT0_Casting", Fmt(T0Casting - 273.15)); }

void TGetData::ShowNX(IInputForm& Form) {
    // The limit is set before the value, so the value is not measured against an older, smaller
    // limit. Spin takes its upper bound from the same control property.
    Form.SetSpinMax("seNX_Casting", 150);
    Form.SetSpinValue("seNX_Casting", Cross.NX);
}

// A derived cell size in mm, for display; ReadDataSteps does not take it from the form.
void TGetData::ShowHX(IInputForm& Form) { Form.SetText("edHX_Casting", Fmt(Cross.HX * 1000)); }

void TGetData::ShowNY(IInputForm& Form) {
    Form.SetSpinMax("seNY_Casting", 150);
    Form.SetSpinValue("seNY_Casting", Cross.NY);
}

void TGetData::ShowHY(IInputForm& Form) { Form.SetText("edHY_Casting", Fmt(Cross.HY * 1000)); }

void TGetData::ShowZoneTabs(IInputForm& Form, const std::string& Pages, int Count) {
    const int n = Form.PageCount(Pages);
    // Pages count from 0 and zones from 1, so a count of 3 shows pages 0, 1 and 2. A count above
    // the number of pages shows them all.
    for (int i = 0; i < n; ++i)
        Form.SetTabVisible(Pages, i, i < Count);
}

void TGetData::ShowZoneBounds(IInputForm& Form, const TCoolZone& Zone, const std::string& StartEdit,
                    const std::string& LengthEdit, const std::string& FinishEdit) {
    Form.SetText(StartEdit, Fmt(Zone.Start.Z));
    Form.SetText(LengthEdit, Fmt(Zone.Length));
    Form.SetText(FinishEdit, Fmt(Zone.Finish.Z));
}

void TGetData::ShowZoneBoundsNH(IInputForm& Form) {
    // The narrow face is laid out with two zones and the wide one with ten. Zones beyond the
    // current count keep the text they had.
    for (int k = 1; k <= 2; ++k)
        if (CountNH >= k)
            ShowZoneBounds(Form, ZonesNH[k], ZoneStartEdit("NH", k), ZoneLengthEdit("NH", k),
                           ZoneFinishEdit("NH", k));
}

void TGetData::ShowZoneBoundsWL(IInputForm& Form) {
    for (int k = 1; k <= 10; ++k)
        if (CountWL >= k)
            ShowZoneBounds(Form, ZonesWL[k], ZoneStartEdit("WL", k), ZoneLengthEdit("WL", k),
                           ZoneFinishEdit("WL", k));
}

// Takes plain numbers rather than a zone, because ZoneCascade works on the arrays while the zone
// records still hold the old layout.
void TGetData::ShowBounds(IInputForm& Form, const std::string& StartEdit,
                const std::string& LengthEdit, const std::string& FinishEdit, double Start,
                double Length, double Finish) {
    Form.SetText(StartEdit, Fmt(Start));
    Form.SetText(LengthEdit, Fmt(Length));
    Form.SetText(FinishEdit, Fmt(Finish));
}

void TGetData::ShowBoundsNH(IInputForm& Form, int K, double Start, double Length, double Finish) {
    // Other zone numbers are ignored, since no controls are addressed for them.
    if (K == 1 || K == 2)
        ShowBounds(Form, ZoneStartEdit("NH", K), ZoneLengthEdit("NH", K),
                   ZoneFinishEdit("NH", K), Start, Length, Finish);
}

void TGetData::ShowBoundsWL(IInputForm& Form, int K, double Start, double Length, double Finish) {
    if (K >= 1 && K <= 10)
        ShowBounds(Form, ZoneStartEdit("WL", K), ZoneLengthEdit("WL", K),
                   ZoneFinishEdit("WL", K), Start, Length, Finish);
}

namespace {

void ShowZones(IInputForm& Form, const TZoneArray& Zones, int32_t Count, const std::string& Face,
               int Last) {
    // Bounded twice: Last is the number of zones with controls, Count the number in use.
    for (int k = 1; k <= Last && k <= Count; ++k) {
        const TCoolZone& z = Zones[k];
        Form.SetSpinValue(ZoneRolCountSpin(Face, k), z.RolCount);
        // Element 1 stands for the whole zone, as the form has one roll length and one roll heat
        // per zone. The same holds for the bands below.
        Form.SetText(ZoneRolLengthEdit(Face, k), Fmt(z.Rolls[1].Length));
        Form.SetText(ZoneRolHeatEdit(Face, k), Fmt(z.Rolls[1].HeatQ));
        Form.SetSpinValue(ZoneNzlCountSpin(Face, k), z.NzlCount);
        Form.SetText(ZoneNzlLengthEdit(Face, k), Fmt(z.Bands[1].Length));
        Form.SetText(ZoneNzlHTCEdit(Face, k), Fmt(z.Bands[1].HTC));
    }
}

}  // namespace

void TGetData::ShowZonesNH(IInputForm& Form) { ShowZones(Form, ZonesNH, CountNH, "NH", 2); }

void TGetData::ShowZonesWL(IInputForm& Form) { ShowZones(Form, ZonesWL, CountWL, "WL", 10); }

// Fills the form from the records. Sizes and limits are set before the contents that depend on
// them, and the loading flag is on for the whole run.
void TGetData::ShowData(IInputForm& Form) {
    Form.SetLoading(true);
    // The destructor clears the loading flag on every way out, including an exception from one of
    // the setters.
    struct LoadingEnd {
        IInputForm& F;
        ~LoadingEnd() { F.SetLoading(false); }
    } loadingEnd{Form};

    ShowAxis(Form);
    ShowT0(Form);
    // The record holds half the width in metres, the field the full width in mm: 0.1 is shown as
    // 200.
    Form.SetText("edLX", Fmt(Cross.LXHalf * 1000 * 2));
    Form.SetText("edLY", Fmt(Cross.LYHalf * 1000 * 2));
    ShowNX(Form);
    ShowHX(Form);
    ShowNY(Form);
    ShowHY(Form);

    const TDataPhys& p = Phys;
    Form.SetText("edTLiq", Fmt(p.TLiq - 273.15));
    Form.SetText("edTSol", Fmt(p.TSol - 273.15));
    Form.SetText("edRoLiq", Fmt(p.RoLiq));
    Form.SetText("edRoSol", Fmt(p.RoSol));
    Form.SetText("edlliq", Fmt(p.LambdaLiq));
    Form.SetText("edlsol", Fmt(p.LambdaSol));
    Form.SetText("edCLiq", Fmt(p.CLiq));
    Form.SetText("edCSol", Fmt(p.CSol));
    // The quantity not in use is shown empty, which NumOrZero later reads back as 0.
    if (p.FixCMush == 1) {
        Form.SetText("edCMush", Fmt(p.CMush));
        Form.SetText("edLc", "");
    } else {
        Form.SetText("edCMush", "");
        Form.SetText("edLc", Fmt(p.Lc));
    }
    if (p.FixCMush == 1)
        Form.Select("rbFixCMush");
    else if (p.FixCMush == 0)
        Form.Select("rbCalcCMush");
    Form.SetText("edKdist", Fmt(p.Kdist));

    Form.SetText("edMouldLng", Fmt(Mould.Length));
    Form.SetText("edMouldWLng", Fmt(Mould.WorkLength));
    Form.SetText("edMouldWallwd", Fmt(Mould.WallWidth * 1000));
    Form.SetCurrentPage("pcMouldMet", 0);
    Form.SetText("edMouldWT", Fmt(Mould.WaterT - 273.15));
    Form.SetText("edrogw", Fmt(Mould.WaterRo));
    Form.SetText("edCGW", Fmt(Mould.WaterC));
    // Cubic metres per second to cubic metres per hour: 0.05 is shown as 180.
    Form.SetText("edGW", Fmt(Mould.WaterFlow * 3600));

    Form.SetSpinValue("seMouldSecNumb", Mould.SecCount);
    // Sizes the grid from the spin value just set, so it must run between that line and the loop
    // that fills the cells.
    SetMouldGridRows(Form);
    const int sections = std::clamp<int>(Mould.SecCount, 1, MaxMouldSections);
    // The row count is checked as well, because SetMouldGridRows leaves the grid alone when the
    // spin has no text.
    for (int i = 1; i <= sections && i < Form.RowCount("sgMouldScKoefs"); ++i) {
        const TMouldSection& s = Mould.Sections[i];
        Form.SetCell("sgMouldScKoefs", 1, i, Fmt(s.Length));
        Form.SetCell("sgMouldScKoefs", 2, i, Fmt(s.HTC));
        Form.SetCell("sgMouldScKoefs", 3, i, Fmt(s.K1));
        Form.SetCell("sgMouldScKoefs", 4, i, Fmt(s.K2));
    }

    Form.SetText("edkkr1", Fmt(Kkr1));
    Form.SetText("edkkr2", Fmt(Kkr2));

    Form.SetSpinValue("seSpCount_NH", CountNH);
    ShowZoneTabs(Form, "pgcSpNH", CountNH);
    // Zone 1 speaks for the face, since ReadDataSteps gives its zones a common water temperature.
    Form.SetText("edSpTW_NH", Fmt(ZonesNH[1].WaterT - 273.15));
    // Copies all MaxZones entries and not just those in use, because ZoneCascade walks on into
    // zones beyond the current count. The copy precedes the writing of the bound edits.
    for (int k = 1; k <= MaxZones; ++k) {
        LenNH[k] = ZonesNH[k].Length;
        StartNH[k] = ZonesNH[k].Start.Z;
        FinishNH[k] = ZonesNH[k].Finish.Z;
    }
    ShowZoneBoundsNH(Form);
    ShowZonesNH(Form);

    Form.SetSpinValue("seSpCount_WL", CountWL);
    ShowZoneTabs(Form, "pgcSpWL", CountWL);
    Form.SetText("edSpTW_WL", Fmt(ZonesWL[1].WaterT - 273.15));
    for (int k = 1; k <= MaxZones; ++k) {
        LenWL[k] = ZonesWL[k].Length;
        StartWL[k] = ZonesWL[k].Start.Z;
        FinishWL[k] = ZonesWL[k].Finish.Z;
    }
    ShowZoneBoundsWL(Form);
    ShowZonesWL(Form);

    Form.SetText("edAirT", Fmt(AirZones[fWL].AirT - 273.15));
    Form.SetText("edAirHE", Fmt(AirZones[fWL].HTC));
    Form.SetText("edAirEmis", Fmt(AirZones[fWL].Emis));

    Form.SetSpinValue("seDiagdz", Diagdz);
    Form.SetSpinValue("seDiagdx", Diagdx);
    // More digits than elsewhere, so these settings are not visibly rounded.
    Form.SetText("edcfOutStep", FormatGeneral(OutStep, SettingDigits));
    Form.SetText("edcfRulStep", FormatGeneral(RulStep, SettingDigits));
    Form.SetText("edcfTMin", FormatGeneral(TMin, SettingDigits));
    Form.SetText("edcfTMax", FormatGeneral(TMax, SettingDigits));

    switch (StopModeDef) {
    case smMould: Form.Select("rbStopMould"); break;
    case smTsol: Form.Select("rbStopTsol"); break;
    case smCustom: Form.Select("rbStopCustom"); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------
// Editing rules

bool TGetData::IsNumber(std::string_view Text) {
    if (Text.empty())
        return false;
    auto sign = [](char c) { return c == '+' || c == ',' || c == '-' || (c >= '0' && c <= '9'); };
    bool ok = sign(Text.front());
    // Written as k + 1 < size because size is unsigned; for a single character the loop is skipped
    // and only the first and last tests apply.
    for (size_t k = 1; k + 1 < Text.size(); ++k)
        ok = ok && (sign(Text[k]) || Text[k] == 'E' || Text[k] == 'e');
    const char last = Text.back();
    ok = ok && last >= '0' && last <= '9';
    return ok;
}

void TGetData::MouldGridEdited(IInputForm& Form, int Row, int Col) {
    if (Col != 3 && Col != 4)
        return;
    const int rows = Form.RowCount("sgMouldScKoefs");
    if (Row < 1 || Row > MaxMouldSections || Row >= rows)
        return;
    const auto length = TryStrToFloat(Form.Cell("sgMouldScKoefs", 1, Row));
    const auto k1 = TryStrToFloat(Form.Cell("sgMouldScKoefs", 3, Row));
    const auto k2 = TryStrToFloat(Form.Cell("sgMouldScKoefs", 4, Row));
    if (!length || !k1 || !k2)
        return;  // not a number yet: the user is still typing
    // The law takes the speed of the record, the one the window was filled
    // with: the speed field is read only when a task starts, so the same K1
    // and K2 give the same coefficient whenever they are typed, and the
    // coefficient shown is the one the task takes.
    TMouldSection& s = Mould.Sections[Row];
    const TMouldSection before = s;
    try {
        SetMouldSectionK(Row, *length, *k1, *k2);
    } catch (const EZarnError&) {
        s = before;  // no usable axis yet: nothing changes
        return;
    }
    // The law needs a positive reference speed, and a result the cell can
    // show as a number: a tiny K2 (1E-320) overflows it.
    if (!(*k2 > 0) || !std::isfinite(s.HTC)) {
        s.HTC = before.HTC;
        return;
    }
    Form.SetCell("sgMouldScKoefs", 2, Row, Fmt(s.HTC));
}

namespace {

void ZoneCascade(TGetData& Data, IInputForm& Form, const std::string& Face, int K, int Last,
                 TRangeArray<double, 1, MaxZones>& Len, TRangeArray<double, 1, MaxZones>& Start,
                 TRangeArray<double, 1, MaxZones>& Finish) {
    if (K < 1 || K > Last)
        return;
    const auto v = TryStrToFloat(Form.Text(ZoneLengthEdit(Face, K)));
    if (!v)
        return;  // not a number yet
    Len[K] = *v;
    Finish[K] = Start[K] + Len[K];
    // Ends that overflow (lengths of 1E308) are not shown: those fields keep
    // their numbers, and the reading refuses such a length anyway.
    const auto finite = [&](int J) { return std::isfinite(Start[J]) && std::isfinite(Finish[J]); };
    // The length edit being typed in keeps the user's text.
    if (finite(K)) {
        Form.SetText(ZoneStartEdit(Face, K), Fmt(Start[K]));
        Form.SetText(ZoneFinishEdit(Face, K), Fmt(Finish[K]));
    }
    for (int j = K + 1; j <= Last; ++j) {
        Start[j] = Finish[j - 1];
        Finish[j] = Start[j] + Len[j];
        if (!finite(j))
            continue;
        // A later zone's length edit that already reads as its length keeps
        // its text: written in the display's four digits, a length typed
        // with more would be read back rounded when the task starts.
        const auto shown = TryStrToFloat(Form.Text(ZoneLengthEdit(Face, j)));
        // A later length edit that holds no number (emptied, or "1-5") holds
        // what the user typed there, for the reading to refuse: it keeps its
        // text, and the zone's start and end follow the length the zone had.
        // Only the filling of the window writes every length.
        if ((shown && *shown == Len[j]) || (!shown && !Form.IsLoading())) {
            Form.SetText(ZoneStartEdit(Face, j), Fmt(Start[j]));
            Form.SetText(ZoneFinishEdit(Face, j), Fmt(Finish[j]));
        } else if (Face == "WL") {
            Data.ShowBoundsWL(Form, j, Start[j], Len[j], Finish[j]);
        } else {
            Data.ShowBoundsNH(Form, j, Start[j], Len[j], Finish[j]);
        }
    }
}

}  // namespace

void TGetData::ZoneLengthChangedWL(IInputForm& Form, int K) {
    ZoneCascade(*this, Form, "WL", K, 10, LenWL, StartWL, FinishWL);
}

void TGetData::ZoneLengthChangedNH(IInputForm& Form, int K) {
    ZoneCascade(*this, Form, "NH", K, 2, LenNH, StartNH, FinishNH);
}

void SetMouldGridRows(IInputForm& Form) {
    // An empty text means the number is still being typed; returning keeps the rows and their
    // contents.
    if (Form.Text("seMouldSecNumb").empty())
        return;
    const int count = std::clamp(Form.SpinValue("seMouldSecNumb"), 1, MaxMouldSections);
    // One row more than there are sections, for the heading.
    Form.SetRowCount("sgMouldScKoefs", count + 1);
    for (int r = 1; r <= count; ++r)
        Form.SetCell("sgMouldScKoefs", 0, r, std::to_string(r));
}

// Routes a change event by control name. Each branch returns once handled, and an unknown name
// does nothing.
void InputFieldChanged(TGetData& Data, IInputForm& Form, const std::string& Name) {
    auto pair = [&](const char* label, const char* edit, bool on) {
        Form.SetEnabled(label, on);
        Form.SetEnabled(edit, on);
    };
    if (Name == "rbVert" || Name == "rbRad" || Name == "rbCurv") {
        // Switching between radio buttons may report the one being cleared too; only the checked
        // one decides what is enabled.
        if (!Form.Checked(Name))
            return;
        if (Name == "rbVert") {
            // ReadAxis reads the edit even when it is disabled, so the zero must be written, not
            // just implied.
            Form.SetText("edAxRadius", "0");
            pair("lbAxRadius", "edAxRadius", false);
        } else {
            pair("lbAxRadius", "edAxRadius", true);
        }
        if (Name == "rbCurv") {
            pair("lbAxVert", "edAxVert", true);
        } else {
            Form.SetText("edAxVert", "0");
            pair("lbAxVert", "edAxVert", false);
        }
        return;
    }
    if (Name == "rbFixCMush" || Name == "rbCalcCMush") {
        if (!Form.Checked(Name))
            return;
        const bool fix = Name == "rbFixCMush";
        // The text of the disabled edit is left in place; NumOrZero reads it without a range
        // check.
        pair("lbFixCMush", "edCMush", fix);
        pair("lbCalcCMush", "edLc", !fix);
        return;
    }
    if (Name == "seMouldSecNumb") {
        SetMouldGridRows(Form);
        return;
    }
    if (Name == "seSpCount_NH") {
        Data.ShowZoneTabs(Form, "pgcSpNH", Form.SpinValue("seSpCount_NH"));
        return;
    }
    // rfind with position 0 tests the prefix alone. seSpCount_WL has neither ending and is
    // therefore named separately below.
    const bool countSpin = Name.rfind("seSp", 0) == 0 &&
                           (Name.ends_with("_RolCount") || Name.ends_with("_NzlCount"));
    if (Name == "seSpCount_WL" || countSpin) {
        Data.ShowZoneTabs(Form, "pgcSpWL", Form.SpinValue("seSpCount_WL"));
        return;
    }
    // The names are rebuilt and compared to recover the zone number, with the narrow face limited
    // to its two zones.
    for (int k = 1; k <= 10; ++k) {
        if (Name == ZoneLengthEdit("WL", k)) {
            Data.ZoneLengthChangedWL(Form, k);
            return;
        }
        if (k <= 2 && Name == ZoneLengthEdit("NH", k)) {
            Data.ZoneLengthChangedNH(Form, k);
            return;
        }
    }
}
