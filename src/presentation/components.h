#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace valta9 {

// The page of the main window a component stands on.
enum class Page { Service, Narabotka, Frames, Overloads, ParamChart, ReleChart, Settings, Status };

// What kind of widget shows it: a read-only field, a label, a bar.
enum class Shown { Field, Label, Bar };

// One component of the main window whose content the presentation produces: its name (the
// widget's objectName), the caption beside it ("" when it has none), where it stands and what
// shows it. The window builds its groups from this table, the card and the command line read
// their captions from it, and a test holds every name against the window's widgets.
struct Component {
    std::string name;
    std::string caption;
    Page page;
    std::string group; // the group box's name; "" when the component stands in none
    Shown shown;
};

// A group box of the window and its title.
struct ComponentGroup {
    std::string_view name;
    std::string_view title;
    Page page;
};

// Every component, in the window's order: group by group, top to bottom.
[[nodiscard]] std::span<const Component> components();
[[nodiscard]] std::span<const ComponentGroup> componentGroups();

// The components of one group, in order.
[[nodiscard]] std::vector<const Component*> componentsOf(std::string_view group);
// The component of that name; null when there is none.
[[nodiscard]] const Component* findComponent(std::string_view name);

} // namespace valta9
