/*
 * Fills the grid, steel, mould, cooling-zone and air records of a casting task, converting entered
 * units to metres, seconds and kelvin on the way. Geometry is chained: each mould section, zone
 * and roll or band starts at the finish point of the one before it, so the pieces must be laid in
 * order from the meniscus down. The grid and steel blocks belong to the object and are copied to
 * and from a task, while the mould and zones are global records written directly.
 */
#include "data/uprDataSet.h"

#include <algorithm>
#include <cmath>

#include "data/uprConv.h"
#include "data/uprDefData.h"
#include "data/uprErrors.h"
#include "model/uprResearchTools.h"

std::unique_ptr<TGetData> GetData;

namespace {

// A point at Z, with the speed and axial step in force now.
TAxisPoint PointAt(double Z) {
    // The travel time is stored in the point, so points laid earlier keep their old times if
    // DrawRate changes afterwards.
    TAxisPoint p{};
    SetAxisPoint(p, Z);
    return p;
}

int32_t ClampCount(int32_t Count, int32_t Max) { return std::clamp<int32_t>(Count, 0, Max); }

// Lays half a grid: coordinates as running sums outwards from the axis.
void LayGrid(double Size, int32_t Nodes, double& Half, int32_t& N, int32_t& NLast, double& H,
             TRangeArray<double, -150, 150>& C) {
    // Both checks come before the first write, so a rejected call leaves the grid as it was. Two
    // nodes is the least that keeps NLast above zero for the division below.
    if (Nodes < 2)
        throw EZarnError("Недопустимое число узлов сетки: " + std::to_string(Nodes) +
                         " (нужно не меньше 2)");
    if (!(Size > 0) || !std::isfinite(Size))
        throw EZarnError("Недопустимый размер сечения: " + FormatGeneral(Size, 4) + " мм");
    Half = MMToM(Size) / 2;
    // The cap keeps every index within the -150..150 range of C. For 250 mm and 25 nodes, Half is
    // 0.125 m, NLast is 24 and H is about 0.00521 m.
    N = Nodes <= 150 ? Nodes : 150;
    NLast = N - 1;
    H = Half / NLast;
    C[0] = 0;
    for (int i = 1; i <= NLast; ++i)
        C[i] = C[i - 1] + H;
    for (int i = 1; i <= NLast; ++i)
        C[-i] = C[-i + 1] - H;
}

void CheckSection(int32_t I) {
    if (I < 1 || I > MaxMouldSections)
        throw EZarnError("Недопустимый номер секции кристаллизатора: " + std::to_string(I));
}

void LaySection(int32_t I, double Length) {
    CheckSection(I);
    TMouldSection& s = Mould.Sections[I];
    s.Length = Length;
    // Takes the previous section's finish, so sections must be laid in ascending order, after
    // SetMouldGeom has set Mould.Start.
    s.Start = I == 1 ? Mould.Start : Mould.Sections[I - 1].Finish;
    s.Finish = PointAt(s.Start.Z + Length);
}

}  // namespace

void TGetData::PutToTask() {
    if (!Task)
        Task = std::make_unique<TTask>();
    PutToTask(*Task);
}

void TGetData::PutToTask(TTask& Target) const {
    Target.Cross = Cross;
    Target.Phys = Phys;
}

void TGetData::GetFromTask() {
    if (!Task)
        return;  // nothing to read back: the blocks stay as they are
    Cross = Task->Cross;
    Phys = Task->Phys;
}

void TGetData::SetGridX(int32_t NX, double LX) {
    LayGrid(LX, NX, Cross.LXHalf, Cross.NX, Cross.NXLast, Cross.HX, Cross.X);
}

void TGetData::SetGridY(int32_t NY, double LY) {
    LayGrid(LY, NY, Cross.LYHalf, Cross.NY, Cross.NYLast, Cross.HY, Cross.Y);
}

void TGetData::SetLiqProps(double TLiq, double RoLiq, double LambdaLiq, double CLiq) {
    Phys.TLiq = CToK(TLiq);
    Phys.RoLiq = RoLiq;
    Phys.LambdaLiq = LambdaLiq;
    Phys.CLiq = CLiq;
}

void TGetData::SetSolProps(double TSol, double RoSol, double LambdaSol, double CSol) {
    Phys.TSol = CToK(TSol);
    Phys.RoSol = RoSol;
    Phys.LambdaSol = LambdaSol;
    Phys.CSol = CSol;
}

void TGetData::SetMushProps(uint8_t FixCMush, double CMush, double Lc, double Kdist) {
    Phys.FixCMush = FixCMush;
    // The heat capacity and the latent heat are alternatives: the one not in use is zeroed, so its
    // entered value is not kept.
    if (FixCMush == 1) {
        Phys.CMush = CMush;
        Phys.Lc = 0;
    } else {
        Phys.Lc = Lc;
        Phys.CMush = 0;
    }
    Phys.Kdist = Kdist;
}

void TGetData::SetMouldGeom(double Length, double WorkLength, double Wall) {
    Mould.Length = Length;
    Mould.WorkLength = WorkLength;
    Mould.Start = PointAt(0);
    // The mould ends for cooling purposes at its working length, not its full length; the first
    // zones start from this point.
    Mould.Finish = PointAt(WorkLength);
    Mould.WallWidth = MMToM(Wall);
}

void TGetData::SetMouldWater(int32_t SecCount, double Flow, double WaterT, double WaterRo,
                             double WaterC) {
    if (SecCount < 1 || SecCount > MaxMouldSections)
        throw EZarnError("Недопустимое число секций кристаллизатора: " + std::to_string(SecCount));
    Mould.WaterRo = WaterRo;
    Mould.WaterC = WaterC;
    // The hourly flow becomes a flow per second.
    Mould.WaterFlow = Flow / 3600;
    Mould.WaterT = CToK(WaterT);
    Mould.SecCount = SecCount;
}

void TGetData::SetMouldSection(int32_t I, double Length, double HTC) {
    LaySection(I, Length);
    Mould.Sections[I].HTC = HTC;
}

void TGetData::SetMouldSectionK(int32_t I, double Length, double K1, double K2) {
    LaySection(I, Length);
    TMouldSection& s = Mould.Sections[I];
    s.K1 = K1;
    s.K2 = K2;
    // The section's present coefficient is passed as the fallback, so K2 <= 0 leaves it unchanged.
    s.HTC = CalcMouldHTC(DrawRate, K1, K2, s.HTC);
}

double TGetData::CalcMouldHTC(double V, double K1, double K2, double Current) {
    // V is in m/s and the law takes m/min, hence the 60. With K1 = 1000 and K2 = 1, a speed of
    // 1/60 m/s gives 1000, and four times that speed gives 2000.
    if (K2 > 0)
        return K1 * std::sqrt(V * 60 / K2);
    return Current;
}

void TGetData::SetT0(double T0) { T0Casting = CToK(T0); }

namespace {

// Lays the zone's rolls and bands one after another from its start, the two
// kinds alternating (a band first or a roll first) while both last and the
// rest of the longer kind following, numbered on from Num.  Every counted
// element is laid, so the numbers of a face run without a gap.
void LayElements(TCoolZone& Zone, int32_t& Num, bool BandFirst, double RollLength,
                 double RollHeatQ, double BandLength, double BandHTC) {
    // The clamped counts are written back to the zone, so they always match the number of elements
    // laid and stay within the arrays.
    Zone.RolCount = ClampCount(Zone.RolCount, MaxZoneElements);
    Zone.NzlCount = ClampCount(Zone.NzlCount, MaxZoneElements);
    int32_t bands = 0, rolls = 0;
    TAxisPoint at = Zone.Start;
    bool bandNext = BandFirst;
    while (bands < Zone.NzlCount || rolls < Zone.RolCount) {
        // A band is laid on its turn while any remain, or whenever the rolls have run out. Three
        // bands and two rolls, band first, give band, roll, band, roll, band: the bands take
        // numbers 1, 3, 5 and the rolls 2, 4.
        const bool band = (bandNext && bands < Zone.NzlCount) || rolls >= Zone.RolCount;
        if (band) {
            TNozzleBand& b = Zone.Bands[++bands];
            b.Start = at;
            b.Length = BandLength;
            b.HTC = BandHTC;
            b.Finish = PointAt(b.Start.Z + BandLength);
            b.Num = ++Num;
            at = b.Finish;
        } else {
            TRoll& r = Zone.Rolls[++rolls];
            r.Start = at;
            r.Length = RollLength;
            r.HeatQ = RollHeatQ;
            r.Finish = PointAt(r.Start.Z + RollLength);
            r.Num = ++Num;
            at = r.Finish;
        }
        bandNext = !band;
    }
}

}  // namespace

void TGetData::LayFirstZone(TCoolZone& Zone, double BandLength, double BandHTC, double RollLength,
                            double RollHeatQ) {
    // Numbering starts afresh for the face, and the final number is not returned. A caller adding
    // later zones must continue from RolCount + NzlCount.
    int32_t num = 0;
    LayElements(Zone, num, true, RollLength, RollHeatQ, BandLength, BandHTC);
}

void TGetData::BuildZone(TCoolZone& Zone, int32_t& Num, const TAxisPoint& Prev, double Length,
                         int32_t RolCount, int32_t NzlCount, double RollLength, double BandLength,
                         double RollHeatQ, double BandHTC, double WaterT) {
    // Start and the counts must be set before LayElements, which reads them. Finish follows from
    // Length alone, not from where the last element ends.
    Zone.Start = Prev;
    Zone.Length = Length;
    Zone.Finish = PointAt(Prev.Z + Length);
    // Stored unconverted, so the caller passes kelvin, unlike the air temperature in SetAirZone.
    Zone.WaterT = WaterT;
    Zone.RolCount = RolCount;
    Zone.NzlCount = NzlCount;
    LayElements(Zone, Num, false, RollLength, RollHeatQ, BandLength, BandHTC);
}

void TGetData::SetAirZone(TAirZone& Air, const TAxisPoint& Start, double AirT, double HTC,
                          double Emis) {
    Air.Start = Start;
    Air.AirT = CToK(AirT);
    Air.HTC = HTC;
    Air.Emis = Emis;
    Air.Length = 40;
    Air.Finish = PointAt(Start.Z + 40);
}

void TGetData::CopyFacesAndAir(double AirT, double AirHTC, double AirEmis) {
    // Counts are clamped first because they index the zone arrays below. The faces are copied
    // before the air zones are laid, since those start from each face's last zone.
    CountNH = ClampCount(CountNH, MaxZones);
    CountWL = ClampCount(CountWL, MaxZones);
    CountNF = CountNH;
    for (int k = 1; k <= CountNF; ++k)
        ZonesNF[k] = ZonesNH[k];
    CountWR = CountWL;
    for (int k = 1; k <= CountWR; ++k)
        ZonesWR[k] = ZonesWL[k];
    for (int f = 0; f < FaceCount; ++f) {
        const int32_t count = FaceZoneCount(f);
        // A face without a zone starts its air cooling at the mould exit.
        const TAxisPoint& last = count >= 1 ? FaceZones(f)[count].Finish : Mould.Finish;
        SetAirZone(AirZones[f], last, AirT, AirHTC, AirEmis);
    }
}

void TGetData::SetDefaultData() {
    AxRadius = 8.0;
    AxVert = 0;
    // Speed and step come before the mould and zones because every point laid below is computed
    // from them. The values are 1 m/min and 1 mm.
    DrawRate = 1.0 / 60;
    ZStep = MMToM(1);

    SetGridX(25, 250);
    SetGridY(150, 1500);

    SetLiqProps(1513, DefData::RoLiq, DefData::LambdaLiq, DefData::CLiq);
    SetSolProps(1473, DefData::RoSol, DefData::LambdaSol, DefData::CSol);
    SetMushProps(DefData::FixCMush, DefData::CMush, DefData::Lc, 0.75);

    SolidFracModel = 1;
    T0Casting = CToK(1518);

    SetMouldGeom(0.73, 0.65, DefData::MouldWall);
    SetMouldWater(2, DefData::MouldWaterFlow, DefData::MouldWaterT, DefData::MouldWaterRo,
                  DefData::MouldWaterC);
    for (int32_t i = 1; i <= Mould.SecCount; ++i)
        SetMouldSection(i, DefData::MouldSecLength[i - 1], DefData::MouldSecHTC[i - 1]);

    // Two rolls of 0.06 m and three bands of 0.1 m exactly fill the 0.42 m. The water temperature
    // is not set here, so the loops below supply it.
    auto firstZone = [this](TCoolZone& z) {
        z.Start = Mould.Finish;
        z.Length = 0.42;
        z.Finish = PointAt(z.Start.Z + 0.42);
        z.RolCount = 2;
        z.NzlCount = 3;
        LayFirstZone(z, 0.1, 1000, 0.06, 500000);
    };

    CountNH = 1;
    for (int k = 1; k <= CountNH; ++k)
        ZonesNH[k].WaterT = 298.15;
    firstZone(ZonesNH[1]);

    CountWL = 9;
    for (int k = 1; k <= CountWL; ++k)
        ZonesWL[k].WaterT = 298.15;
    firstZone(ZonesWL[1]);

    struct ZoneDef {
        double Length;
        int32_t Count;
        double ElementLength;
        double RollHeat;
        double BandHTC;
    };
    // Zones 2 to 9 of the WL face, Count being the number of rolls and of bands alike. Each row
    // fills its zone: 7 rolls and 7 bands of 0.1 m make 1.4 m. A change to the number of rows must
    // be matched in CountWL and the loop bound.
    static constexpr ZoneDef later[] = {
        {1.4, 7, 0.1, 500000, 960},   {2.16, 9, 0.12, 500000, 890}, {1.6, 5, 0.16, 500000, 850},
        {1.6, 5, 0.16, 500000, 780},  {1.6, 5, 0.16, 300000, 780},  {1.6, 5, 0.16, 200000, 750},
        {4.2, 10, 0.21, 100000, 710}, {4.2, 10, 0.21, 100000, 680},
    };
    // Zone 1 used numbers 1 to 5, so zone 2 starts at 6 and its 14 elements end at 19.
    int32_t num = ZonesWL[1].RolCount + ZonesWL[1].NzlCount;
    for (int k = 2; k <= 9; ++k) {
        const ZoneDef& d = later[k - 2];
        BuildZone(ZonesWL[k], num, ZonesWL[k - 1].Finish, d.Length, d.Count, d.Count,
                  d.ElementLength, d.ElementLength, d.RollHeat, d.BandHTC, 298.15);
    }

    // Comes last because it copies the finished NH and WL zones to the opposite faces.
    CopyFacesAndAir(20, DefData::AirHTC, 0.8);
}
