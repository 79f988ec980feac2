// SPDX-License-Identifier: GPL-3.0-or-later
// The league editor: type team names into a list of its own, open and save
// league files. It shares nothing with the main window; a league made here
// reaches the draw only as a file the user saves and loads there.
#pragma once

#include "league/teamlist.h"
#include "toolkit/controls/withlists.h"
#include "toolkit/questions/asker.h"
#include "toolkit/questions/filedialog.h"

#include <QDialog>

#include <set>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace toolkit {
class Announcer;
class ListBox;
class PictureButton;
class StatusBar;
}  // namespace toolkit

namespace change {
// The teams typed or opened, in their order; what Nieuwlist shows.
struct Lists {
    league::TeamList teams_{league::ListKind::Plain};
};
}  // namespace change

class Tchangeform : public toolkit::WithLists<change::Lists, QDialog> {
    Q_OBJECT
public:
    explicit Tchangeform(toolkit::Asker& asker, QWidget* parent = nullptr);

    // Every way the window closes ends here (its Close button, the close
    // control), so the save question comes exactly once per closing.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The constructor's parts, in the order of creation.
    void createMenuBar();
    void createClientArea();
    void createLabels();
    void createListAndEdit();
    void createButtons();
    void createListMenu();
    void setFocusOrder();
    void connectHandlers();

    void AddClick();
    void SaveClick();
    void OpenClick();
    void EmptyClick();
    void removeTeam();
    void FormClose();
    void showListMenu(const QPoint& pos);

    // Loads a league file into the list and shows its name; a file that
    // cannot be read changes nothing and says nothing.
    void openLeague(const std::string& fileName);

    // Saves the list to the name SaveDialog1 accepted; a failure is shown in
    // an error box, since the user asked for the save and must know it failed.
    bool saveTo(const toolkit::FileDialog& dialog);
    // A save of the league that did not finish left a copy of its old
    // league: says where it is and what it holds, once a copy, and offers to
    // open it. True when the copy was opened into the list.
    bool offerLeftoverCopy(const std::string& fileName);
    void showCurrentFile(const QString& name);
    void announceCurrentFile(const QString& name);
    // True when a name in the list is not UTF-8: the league is in Windows-1252.
    bool holdsWindowsNames() const;

    toolkit::Asker& asker_;
    std::set<std::string> offeredCopies_;

    QMenuBar* MainMenu1;
    QMenu* League1;
    QAction* Open1;
    QAction* Save1;
    QMenu* Team1;
    QAction* Add1;
    QAction* Deleteall1;
    QMenu* listMenu_;
    QAction* removeItem_;

    QWidget* client_;
    QFrame* Bevel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    toolkit::ListBox* Nieuwlist;
    QLineEdit* Edit1;
    QPushButton* Add;
    QPushButton* Save;
    QPushButton* Open;
    QPushButton* Empty;
    toolkit::StatusBar* StatusBar1;
    toolkit::PictureButton* BitBtn1;
    toolkit::Announcer* announcer_;

    toolkit::FileDialog SaveDialog1;
    toolkit::FileDialog OpenDialog1;
};
