// The objects the QML layouts call, one type per kind of layout: each has one typed method per
// row of its layout's operations in the screens' table (screens/screen_operations.h), which runs
// that row, so that qmllint checks every call a layout makes.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <string_view>

#include "screens/layout_names.h"
#include "screens/screen_operations.h"

namespace nonogram::app {

// Each bridge does nothing until it is attached to the app's ScreenOperations (a layout shown
// alone, in a test, has no screen behind it). Once attached, a call that the current screen
// does not have, or that throws, is reported by ScreenOperations; a call that arrives while
// another operation runs (a field's textChanged fired by the operation's own writes) is ignored.

/// The rows of one kind of layout, run by name once attached.
class LayoutOperations {
public:
    explicit LayoutOperations(screens::LayoutKind kind) : kind_(kind) {}
    /// `operations` must outlive its use here.
    void attach(screens::ScreenOperations& operations) { operations_ = &operations; }
    [[nodiscard]] bool attached() const { return operations_ != nullptr; }

    /// Runs the row `name` with `argument`; a name the table lacks is a warning of the app.
    void run(std::string_view name, const screens::OperationArgument& argument = {}) const;
    void run(std::string_view name, const QString& text) const;

private:
    screens::LayoutKind kind_;
    screens::ScreenOperations* operations_ = nullptr;
};

/// The main menu's operations.
class MenuBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("MenuBridge is provided by the app")

public:
    using QObject::QObject;
    void attach(screens::ScreenOperations& operations) { operations_.attach(operations); }

    Q_INVOKABLE void X8() { operations_.run("X8"); }
    Q_INVOKABLE void X10() { operations_.run("X10"); }
    Q_INVOKABLE void X12() { operations_.run("X12"); }
    Q_INVOKABLE void X15() { operations_.run("X15"); }
    Q_INVOKABLE void other_size() { operations_.run("other_size"); }
    Q_INVOKABLE void Demo() { operations_.run("Demo"); }
    Q_INVOKABLE void Noter_appli() { operations_.run("Noter_appli"); }
    Q_INVOKABLE void Quitter() { operations_.run("Quitter"); }

private:
    LayoutOperations operations_{screens::LayoutKind::Menu};
};

/// A keypad solver screen's operations, and the colours of its focus images, which are the
/// screens' (the layout gives them to the focus images before the first move of the focus).
class KeypadBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("KeypadBridge is provided by the app")
    Q_PROPERTY(QColor focusedLineColor READ focusedLineColor CONSTANT)
    Q_PROPERTY(QColor unfocusedLineColor READ unfocusedLineColor CONSTANT)

public:
    using QObject::QObject;
    void attach(screens::ScreenOperations& operations) { operations_.attach(operations); }

    [[nodiscard]] QColor focusedLineColor() const;
    [[nodiscard]] QColor unfocusedLineColor() const;

    Q_INVOKABLE void Lancer_le_calcul() { operations_.run("Lancer_le_calcul"); }
    Q_INVOKABLE void Clic_clavier(int valeur_touche) { operations_.run("Clic_clavier", valeur_touche); }
    /// A key event of the layout: a paste key pastes the clipboard's text into the focused
    /// clue, any other key goes to the screen by its name (`key_name`). True when the key is
    /// one the screen types with or a paste, so the layout takes it; false leaves it to others.
    Q_INVOKABLE bool press_key(int key, int modifiers, const QString& text);
    /// Pastes `text` into the focused line's clue.
    Q_INVOKABLE void paste_clue(const QString& text) { operations_.run("paste_clue", text); }
    /// Bound to every clue label and focus image, with its object name.
    Q_INVOKABLE void focus_line(const QString& name) { operations_.run("focus_line", name); }
    Q_INVOKABLE void ask_erase() { operations_.run("ask_erase"); }
    Q_INVOKABLE void cancel_erase() { operations_.run("cancel_erase"); }
    Q_INVOKABLE void Effacer_sauvergarde() { operations_.run("Effacer_sauvergarde"); }
    /// The painted grid as a PNG picture in the pictures folder.
    Q_INVOKABLE void export_picture() { operations_.run("export_picture"); }
    Q_INVOKABLE void Afficher_Menu_principal() { operations_.run("Afficher_Menu_principal"); }
    Q_INVOKABLE void finish() { operations_.run("finish"); }
    Q_INVOKABLE void cancel_search() { operations_.run("cancel_search"); }
    Q_INVOKABLE void hint() { operations_.run("hint"); }
    Q_INVOKABLE void toggle_why() { operations_.run("toggle_why"); }
    /// Bound to a press on the grid, with the pressed cell image's object name.
    Q_INVOKABLE void press_cell(const QString& name) { operations_.run("press_cell", name); }
    /// Bound to the palette buttons of a colour grid, with the pressed button's object name.
    Q_INVOKABLE void choose_colour(const QString& name) { operations_.run("choose_colour", name); }

private:
    LayoutOperations operations_{screens::LayoutKind::Keypad};
};

/// The tutorial's operations.
class TutorialBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TutorialBridge is provided by the app")

public:
    using QObject::QObject;
    void attach(screens::ScreenOperations& operations) { operations_.attach(operations); }

    Q_INVOKABLE void Lancer_le_calcul() { operations_.run("Lancer_le_calcul"); }
    Q_INVOKABLE void Etape_Suivante() { operations_.run("Etape_Suivante"); }
    Q_INVOKABLE void fill_example() { operations_.run("fill_example"); }
    Q_INVOKABLE void Verification_clavier(const QString& Case_active) {
        operations_.run("Verification_clavier", Case_active);
    }
    Q_INVOKABLE void Verification_focus(const QString& Prochain_focus) {
        operations_.run("Verification_focus", Prochain_focus);
    }
    Q_INVOKABLE void Afficher_Menu_principal() { operations_.run("Afficher_Menu_principal"); }
    Q_INVOKABLE void Effacer_sauvergarde() { operations_.run("Effacer_sauvergarde"); }

private:
    LayoutOperations operations_{screens::LayoutKind::Tutorial};
};

/// The size choice's operations.
class SizeChoiceBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SizeChoiceBridge is provided by the app")

public:
    using QObject::QObject;
    void attach(screens::ScreenOperations& operations) { operations_.attach(operations); }

    Q_INVOKABLE void change_width(int step) { operations_.run("change_width", step); }
    Q_INVOKABLE void change_height(int step) { operations_.run("change_height", step); }
    Q_INVOKABLE void check_size_field(const QString& field) { operations_.run("check_size_field", field); }
    Q_INVOKABLE void open_size() { operations_.run("open_size"); }
    Q_INVOKABLE void change_colours(int step) { operations_.run("change_colours", step); }
    Q_INVOKABLE void open_colour_size() { operations_.run("open_colour_size"); }
    Q_INVOKABLE void Afficher_Menu_principal() { operations_.run("Afficher_Menu_principal"); }
    /// Imports the puzzle of the file at `file` (a local file's URL, as a file dialog gives
    /// it); a file that cannot be read, anything but a regular file (never waited on) and a
    /// file longer than an import reads are refused, the warning saying why.
    Q_INVOKABLE void import_file(const QUrl& file);
    /// Reads the puzzle of the clipboard's picture, when it holds one; else imports the puzzle its
    /// text holds.
    Q_INVOKABLE void paste_puzzle();
    /// Reads the puzzle in the picture file at `file` (a local file's URL, as a file dialog gives it).
    Q_INVOKABLE void read_picture_file(const QUrl& file) { operations_.run("read_picture", file.toString()); }
    /// Imports the puzzle `text` holds.
    Q_INVOKABLE void import_puzzle(const QString& text) { operations_.run("import_puzzle", text); }

private:
    LayoutOperations operations_{screens::LayoutKind::SizeChoice};
};

/// One bridge of each kind, attached together.
struct ScreenBridges {
    MenuBridge menu;
    KeypadBridge keypad;
    TutorialBridge tutorial;
    SizeChoiceBridge size_choice;

    void attach(screens::ScreenOperations& operations) {
        menu.attach(operations);
        keypad.attach(operations);
        tutorial.attach(operations);
        size_choice.attach(operations);
    }
};

}  // namespace nonogram::app
