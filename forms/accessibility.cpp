#include "forms/accessibility.h"

#include "toolkit/accessible.h"

#include <QLabel>
#include <QString>
#include <QWidget>

#include <stdexcept>
#include <vector>

namespace forms {

namespace {

struct Described {
    QString control;  // object name
    QString name;     // empty: the control's own caption serves
    QString description;
    QString labelledBy;  // the label that stands as the control's caption, if any
};

std::vector<Described> mainWindow()
{
    return {
        {"SelectedList", "Selected Teams", "The teams the draw picks from", "Label1"},
        {"AvailableList", "Available Teams", {}, "Label2"},  // its tooltip describes it
        {"SeAantal", "Selected teams count", {}, {}},
        {"AvAantal", "Available teams count", {}, {}},
        {"Label20", "Number of players", {}, {}},
        {"Playersbar", "Players", "How many players take part, 1 to 16", "Label19"},
        {"Select", "Select", "Make the chosen available teams the selected teams", {}},
        {"Helpbut", {}, "Show the help text", {}},
        {"Infobut", {}, "Show what is coming", {}},
        {"Pick", {}, "Draw a different team for each player", {}},
        {"LoadBut", {}, "Open a league file", {}},
        {"BitBtn2", {}, "Close the program", {}},
        {"StatusBar1", "Status bar", {}, {}},
    };
}

std::vector<Described> editor()
{
    return {
        {"Nieuwlist", "League teams", "The teams of the league, in the order they were added", {}},
        {"Edit1", "Team name", {}, "Label3"},
        {"Add", "Add", "Add the typed team at the end of the list", {}},
        {"Save", {}, "Save the list as a league file", {}},
        {"Open", {}, "Open a league file", {}},
        {"Empty", {}, "Empty the list", {}},
        {"BitBtn1", {}, "Close the window", {}},
        {"Label2", "Current file", {}, "Label1"},
        {"StatusBar1", "Status bar", {}, {}},
    };
}

std::vector<Described> help()
{
    return {
        {"Memo1", "Help text", {}, {}},
        {"BitBtn1", {}, "Close the window", {}},
    };
}

std::vector<Described> comingSoon()
{
    return {
        {"Edit1", "More info", "A web address to copy", "Label2"},
    };
}

std::vector<Described> controlsOf(const QString& window)
{
    if (window == QLatin1String("Main"))
        return mainWindow();
    if (window == QLatin1String("changeform"))
        return editor();
    if (window == QLatin1String("Help"))
        return help();
    if (window == QLatin1String("Infoform"))
        return comingSoon();
    throw std::logic_error("no accessible names for a window called \"" + window.toStdString() + '"');
}

// The table names controls by their object names: one renamed in its form
// must stop the program at its start, not lose its screen-reader name.
template <typename T>
T* child(QWidget& window, const QString& name)
{
    auto* found = window.findChild<T*>(name);
    if (!found)
        throw std::logic_error("window \"" + window.objectName().toStdString() + "\" has no control \"" +
                               name.toStdString() + "\" to describe");
    return found;
}

}  // namespace

void describeForAccessibility(QWidget& window)
{
    toolkit::installAccessibleInterfaces();
    for (const Described& d : controlsOf(window.objectName())) {
        auto* control = child<QWidget>(window, d.control);
        if (!d.name.isEmpty())
            control->setAccessibleName(d.name);
        if (!d.description.isEmpty())
            control->setAccessibleDescription(d.description);
        // A list view does not read its tooltip out; say it as the description.
        else if (!control->toolTip().isEmpty())
            control->setAccessibleDescription(control->toolTip());
        // A buddy makes the caption label and the control point at each
        // other in the accessibility tree; none of these captions has an
        // "&", so no shortcut comes with it.
        if (!d.labelledBy.isEmpty())
            child<QLabel>(window, d.labelledBy)->setBuddy(control);
    }
}

}  // namespace forms
