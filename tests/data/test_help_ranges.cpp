// The help file lists every physical input range in a table: each row must
// state the range the program holds the field to, and the table must hold no
// row for a range the program does not have.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "data/uprDataSetIO.h"
#include "data/uprInputChecks.h"

namespace {

std::string ReadHelpFile() {
    std::ifstream in(ZARN_HELP_FILE, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The caption the help gives a range: the field's own caption; the zone
// fields, one range for every face and zone, under one caption for all; the
// mould grid's columns under the mould.
std::string HelpCaption(const std::string& Field) {
    static const std::map<std::string, std::string> grid = {
        {"sgMouldScKoefs.1", "Кристаллизатор: длина участка (секции), м"},
        {"sgMouldScKoefs.2", "Кристаллизатор: к-т теплопередачи участка, Вт/(м2*К)"},
    };
    if (auto it = grid.find(Field); it != grid.end())
        return it->second;
    const auto hash = Field.find('#');
    if (hash == std::string::npos)
        return FieldCaption(Field);
    // edSps#_Length -> edSpsWL1_Length: "Широкая грань, зона 1: длина зоны, м".
    std::string zone = Field;
    zone.replace(hash, 1, "WL1");
    const std::string caption = FieldCaption(zone);
    return "Зона водоохлаждения (любая грань и зона)" + caption.substr(caption.find(':'));
}

}  // namespace

TEST(HelpFile, RangeTableStatesEveryRangeOfTheProgramAndNoOther) {
    const std::string help = ReadHelpFile();
    ASSERT_FALSE(help.empty()) << "help file " << ZARN_HELP_FILE << " not read";

    // The table that follows the topic's heading; other tables of the help
    // are not its concern.
    const auto topic = help.find("<h2>Проверка исходных данных</h2>");
    ASSERT_NE(topic, std::string::npos) << "no topic of the input check";
    const auto tableOpen = help.find("<table", topic), tableClose = help.find("</table>", topic);
    ASSERT_TRUE(tableOpen != std::string::npos && tableClose != std::string::npos && tableOpen < tableClose)
        << "no range table in the topic of the input check";
    const std::string table = help.substr(tableOpen, tableClose - tableOpen);

    std::set<std::string> expected;
    for (const TInputRange* r = InputRangesBegin(); r != InputRangesEnd(); ++r) {
        const std::string row = "<tr><td>" + HelpCaption(r->Field) + "</td><td>" + RangeText(*r) + "</td></tr>";
        EXPECT_NE(table.find(row), std::string::npos) << r->Field << ": no row " << row;
        expected.insert(row);
    }

    // Every row of a field and its range (the heading row has <th> cells).
    const std::string open = "<tr><td>", close = "</tr>";
    for (auto at = table.find(open); at != std::string::npos; at = table.find(open, at + 1)) {
        const auto end = table.find(close, at);
        ASSERT_NE(end, std::string::npos);
        const std::string row = table.substr(at, end + close.size() - at);
        EXPECT_TRUE(expected.count(row)) << "row without a range of the program: " << row;
    }
}
