/*
 * Holds the table of main-window components that the presentation fills. build assembles it once,
 * in window order, and components exposes it as a span. componentsOf and findComponent search that
 * same table linearly. The four group boxes are a fixed array, all on the service page.
 */
#include "presentation/components.h"

#include <algorithm>

#include "presentation/load_bands.h"
#include "presentation/view_texts.h"

namespace valta9 {

namespace {

// Each entry's name matches the group field that build gives to that box's components.
constexpr ComponentGroup kGroups[] = {
    {"GroupBox7", "Информация об операторе", Page::Service},
    {"GroupBox_PP_Izg", "Информация о кране и ограничителе", Page::Service},
    {"GroupBox3", "Информация о режимах работы и ресурсе крана", Page::Service},
    {"GroupBox1", "Время работы механизмов", Page::Service},
};

std::vector<Component> build() {
    std::vector<Component> c;
    // add covers the single components; the band loop pushes its entries directly because their
    // names and captions are built strings.
    const auto add = [&c](const char* name, const char* caption, Page page, const char* group,
                          Shown shown) {
        c.push_back({name, caption, page, group, shown});
    };
    using enum Page;
    using enum Shown;
    add("Edit_Name", "Инормацию считал:", Service, "GroupBox7", Field);
    add("Edit_Org", "Организация:", Service, "GroupBox7", Field);
    add("Edit_NUd", "Удост. №", Service, "GroupBox7", Field);
    add("Edit_DataSch", "Дата считывания:", Service, "GroupBox7", Field);

    add("Edit_NKr", "Кран мостовой №", Service, "GroupBox_PP_Izg", Field);
    add("Edit_NRP", "ВАЛТА-9М №", Service, "GroupBox_PP_Izg", Field);
    add("Edit_GodKr", "Дата ввода крана  эксплуатацию:", Service, "GroupBox_PP_Izg", Field);
    add("Edit_DataUst", "Установлен на кран:", Service, "GroupBox_PP_Izg", Field);
    add("Edit_VProg", "Версия РП:", Service, "GroupBox_PP_Izg", Field);

    add("L_GRKr", "Нормативная группа режима нагружения крана:", Service, "GroupBox3", Label);
    add("Label_RezPhA", "Планируемый режим нагружения крана:", Service, "GroupBox3", Label);
    add("Label_RezhA", "Текущая группа режима работы крана:", Service, "GroupBox3", Label);
    add("Label_KIspU", "Класс использования:", Service, "GroupBox3", Label);
    add("Label_RezhQ", "Режим нагружения:", Service, "GroupBox3", Label);
    add("Edit_HarCh1", "Характеристическое число №1 (текущее):", Service, "GroupBox3", Field);
    add("Edit_HarCh2", "Характеристическое число №2 (текущее):", Service, "GroupBox3", Field);
    add("Label_NHarch", "Характеристическое число (нормативное):", Service, "GroupBox3", Label);
    add("Label_KNag", "Коэффициент распределения нагрузок:", Service, "GroupBox3", Label);
    add("L_KapRem", "Ресурс до очередного капитального ремонта:", Service, "GroupBox3", Label);
    add("L_Srok", "Год окончания срока службы крана:", Service, "GroupBox3", Label);
    add("L_TimeAll", "Общая наработка крана:", Service, "GroupBox3", Label);

    add("E_L1sec", "Первая лебедка (суммарное):", Service, "GroupBox1", Field);
    add("E_L2sec", "Вторая  лебедка (суммарное):", Service, "GroupBox1", Field);
    add("E_Telez", "Эл. двигатель передвижения тележки:", Service, "GroupBox1", Field);
    add("E_L1", "Число включений первой лебедки:", Service, "GroupBox1", Field);
    add("E_L2", "Число включений второй лебедки:", Service, "GroupBox1", Field);
    add("E_Kran", "Эл. двигатель передвижения крана:", Service, "GroupBox1", Field);

    // Band by band: the bar of winch 1's cycles, then the counts of both winches.
    for (std::size_t band = 0; band < kLoadBandCaptions.size(); ++band) {
        // Each band adds three entries sharing the band's caption: the bar and the two count
        // fields. They stand on the Narabotka page in no group, and their names differ only in the
        // prefix before bandSuffix(band).
        const std::string suffix = bandSuffix(band);
        const std::string caption = kLoadBandCaptions[band];
        c.push_back({"CGauge_" + suffix, caption, Narabotka, "", Bar});
        c.push_back({"Edit_N_" + suffix, caption, Narabotka, "", Field});
        c.push_back({"Edit_ON_" + suffix, caption, Narabotka, "", Field});
    }

    // These, like the band entries, stand in no group box, so componentsOf("") returns them
    // together.
    add("Label_O_OtbZap", "Отобрано кадров:", Frames, "", Label);
    add("Label_Per_OtbZap", "Отобрано кадров:", Overloads, "", Label);
    add("Label_MaxM1", "", Overloads, "", Label);
    add("Label_MaxM2", "", Overloads, "", Label);
    add("L_Sum0", "", Overloads, "", Label);
    add("L_Sum1", "", Overloads, "", Label);
    // The three status-bar panels are listed last, on the Status page.
    add("StatusBar_Main_Panel0", "", Status, "", Label);
    add("StatusBar_Main_Panel1", "", Status, "", Label);
    add("StatusBar_Main_Panel2", "", Status, "", Label);
    return c;
}

} // namespace

std::span<const Component> components() {
    // The function-local static is built on the first call, and its initialisation is thread-safe;
    // the span returned stays valid for the rest of the program.
    static const std::vector<Component> table = build();
    return table;
}

std::span<const ComponentGroup> componentGroups() {
    // The array converts to a span over all four groups.
    return kGroups;
}

std::vector<const Component*> componentsOf(std::string_view group) {
    std::vector<const Component*> out;
    for (const Component& c : components()) {
        // The match is exact, so an empty group collects every ungrouped component; the pointers
        // point into the static table and stay valid.
        if (c.group == group) {
            out.push_back(&c);
        }
    }
    return out;
}

const Component* findComponent(std::string_view name) {
    const auto all = components();
    // The first component of that name is returned; names are matched exactly.
    const auto it =
        std::find_if(all.begin(), all.end(), [name](const Component& c) { return c.name == name; });
    return it == all.end() ? nullptr : &*it;
}

} // namespace valta9
