/*
 * Keeps the state of each control in plain containers keyed by name and implements IInputForm over
 * them, so tests can also seed or inspect that state directly. Edits and spins share Texts: a
 * spin's number is parsed from its text at each read. Setters compare, store, then call back, so a
 * handler sees the new state and its own writes stop recursing once values settle. Copying a form
 * copies its handlers with whatever they captured, so a copy needs them cleared or rebound.
 */
#pragma once
// An input form without widgets: the controls of the input window by name, with
// the spin ranges, radio groups, mould grid and zone page controls of the real
// window.  Changed, when set, runs after every change of a text, a cell or a
// radio selection, as the window's change actions do.

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/uprConv.h"
#include "data/uprInputForm.h"

class FakeForm : public IInputForm {
public:
    struct Range {
        int Min, Max;
    };

    std::map<std::string, std::string> Texts;
    std::map<std::string, Range> Spins;
    std::vector<std::vector<std::string>> Groups;
    // One set for all groups; only Select keeps it to one name per group, and direct edits run no
    // handler.
    std::set<std::string> Selected;
    std::vector<std::vector<std::string>> Grid;  // rows of 5 cells
    std::map<std::string, std::vector<bool>> Tabs;
    std::map<std::string, int> CurrentPage;
    std::set<std::string> Disabled;
    bool Loading = false;
    std::function<void(const std::string&)> Changed;
    std::function<void(int Row, int Col)> CellChanged;

    FakeForm() {
        Spins["seNX_Casting"] = {2, 60};
        Spins["seNY_Casting"] = {2, 60};
        Spins["seMouldSecNumb"] = {1, 10};
        Spins["seSpCount_NH"] = {1, 2};
        Spins["seSpCount_WL"] = {1, 10};
        Spins["seDiagdz"] = {1, 5};
        Spins["seDiagdx"] = {1, 5};
        for (int k = 1; k <= 10; ++k)
            for (const std::string face : {"NH", "WL"}) {
                // The NH face gets spins for zones 1 and 2 only; SpinRange throws for zone 3.
                if (face == "NH" && k > 2)
                    continue;
                Spins["seSp" + face + std::to_string(k) + "_RolCount"] = {1, 10};
                Spins["seSp" + face + std::to_string(k) + "_NzlCount"] = {1, 10};
            }
        // Written straight to the map, so no handler is involved; 2 lies within every range above.
        for (auto& [name, range] : Spins)
            Texts[name] = "2";
        Groups = {{"rbVert", "rbRad", "rbCurv"},
                  {"rbFixCMush", "rbCalcCMush"},
                  {"rbStopCustom", "rbStopTsol", "rbStopMould"}};
        Grid.assign(2, std::vector<std::string>(5));
        Tabs["pgcSpNH"] = std::vector<bool>(20, true);
        Tabs["pgcSpWL"] = std::vector<bool>(20, true);
        Tabs["pcMouldMet"] = std::vector<bool>(1, true);
    }

    std::string Text(const std::string& Name) const override {
        auto it = Texts.find(Name);
        return it == Texts.end() ? std::string() : it->second;
    }
    void SetText(const std::string& Name, const std::string& T) override {
        // Creates a missing entry, so setting an unknown name to an empty text adds it and returns
        // without a callback.
        std::string& cur = Texts[Name];
        if (cur == T)
            return;
        cur = T;
        if (Changed)
            Changed(Name);
    }
    int SpinValue(const std::string& Name) const override {
        // A number outside the range is returned as it stands: "15" in a 1 to 10 spin gives 15.
        // Only text that does not convert falls back to the minimum.
        const auto v = TryStrToInt(Text(Name));
        return v ? static_cast<int>(*v) : SpinRange(Name).Min;
    }
    void SetSpinValue(const std::string& Name, int V) override {
        const Range r = SpinRange(Name);
        // Clamps here only: 25 in a 1 to 10 spin stores "10", while SetText would keep "25".
        SetText(Name, std::to_string(std::clamp(V, r.Min, r.Max)));
    }
    int SpinMin(const std::string& Name) const override { return SpinRange(Name).Min; }
    int SpinMax(const std::string& Name) const override { return SpinRange(Name).Max; }
    // Leaves the current text alone even if it now exceeds Max. Max must not drop below Min, as
    // std::clamp requires.
    void SetSpinMax(const std::string& Name, int Max) override { Spins.at(Name).Max = Max; }

    bool Checked(const std::string& Name) const override { return Selected.count(Name) > 0; }
    void Select(const std::string& Name) override {
        if (Checked(Name))
            return;
        // Clears the whole group before the insert below; a name in no group is simply added.
        for (const auto& g : Groups)
            if (std::find(g.begin(), g.end(), Name) != g.end())
                for (const auto& other : g)
                    Selected.erase(other);
        Selected.insert(Name);
        if (Changed)
            Changed(Name);
    }

    // Takes column before row, while Grid and CellChanged take row first. The grid name is
    // ignored, as there is one grid.
    std::string Cell(const std::string&, int Col, int Row) const override {
        if (Row < 0 || Row >= static_cast<int>(Grid.size()) || Col < 0 || Col >= 5)
            return {};
        return Grid[static_cast<size_t>(Row)][static_cast<size_t>(Col)];
    }
    void SetCell(const std::string&, int Col, int Row, const std::string& T) override {
        // Unlike a read, which gives an empty text, a write outside the grid throws.
        if (Row < 0 || Row >= static_cast<int>(Grid.size()) || Col < 0 || Col >= 5)
            throw std::out_of_range("cell outside the grid");
        std::string& cur = Grid[static_cast<size_t>(Row)][static_cast<size_t>(Col)];
        if (cur == T)
            return;
        cur = T;
        // Emptying a cell is stored but not reported.
        if (CellChanged && !T.empty())
            CellChanged(Row, Col);
    }
    int RowCount(const std::string&) const override { return static_cast<int>(Grid.size()); }
    void SetRowCount(const std::string&, int Rows) override {
        // Remaining rows keep their cells, added rows start with five empty ones, and dropped rows
        // lose their texts.
        Grid.resize(static_cast<size_t>(Rows), std::vector<std::string>(5));
    }

    int PageCount(const std::string& Pages) const override {
        return static_cast<int>(Tabs.at(Pages).size());
    }
    bool TabVisible(const std::string& Pages, int I) const override {
        // An unknown name or index throws; a negative index converts to a huge one and throws too.
        return Tabs.at(Pages).at(static_cast<size_t>(I));
    }
    void SetTabVisible(const std::string& Pages, int I, bool V) override {
        Tabs.at(Pages).at(static_cast<size_t>(I)) = V;
    }
    void SetCurrentPage(const std::string& Pages, int I) override { CurrentPage[Pages] = I; }

    bool Enabled(const std::string& Name) const override { return Disabled.count(Name) == 0; }
    void SetEnabled(const std::string& Name, bool E) override {
        if (E)
            Disabled.erase(Name);
        else
            Disabled.insert(Name);
    }
    void SetLoading(bool L) override { Loading = L; }
    bool IsLoading() const override { return Loading; }

    int VisibleTabs(const std::string& Pages) const {
        const auto& t = Tabs.at(Pages);
        return static_cast<int>(std::count(t.begin(), t.end(), true));
    }

private:
    // Returns a copy, so changing a limit has to go through Spins itself.
    Range SpinRange(const std::string& Name) const {
        auto it = Spins.find(Name);
        if (it == Spins.end())
            throw std::out_of_range("no spin edit " + Name);
        return it->second;
    }
};
