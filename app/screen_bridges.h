// The objects the QML layouts call, one type per kind of screen: each holds exactly the
// operations of its screen and runs them through the screens' own entry (ScreenOperations).
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "screens/screen_operations.h"

namespace nonogram::app {

// Each bridge does nothing until it is attached to the app's ScreenOperations (a layout shown
// alone, in a test, has no screen behind it). Once attached, a call that the current screen
// does not have, or that throws, is reported by ScreenOperations; a call that arrives while
// another operation runs (a field's textChanged fired by the operation's own writes) is ignored.

/// The main menu's operations.
class MenuBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("MenuBridge is provided by the app")

public:
    using QObject::QObject;
    /// `operations` must outlive its use here.
    void attach(screens::ScreenOperations& operations) { operations_.emplace(operations); }

    Q_INVOKABLE void X8();
    Q_INVOKABLE void X10();
    Q_INVOKABLE void X12();
    Q_INVOKABLE void X15();
    Q_INVOKABLE void Demo();
    Q_INVOKABLE void Noter_appli();
    Q_INVOKABLE void Quitter();

private:
    std::optional<screens::MenuOperations> operations_;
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
    void attach(screens::ScreenOperations& operations) { operations_.emplace(operations); }

    [[nodiscard]] QColor focusedLineColor() const;
    [[nodiscard]] QColor unfocusedLineColor() const;

    Q_INVOKABLE void Lancer_le_calcul();
    Q_INVOKABLE void Clic_clavier(int valeur_touche);
    Q_INVOKABLE void Effacer_sauvergarde();
    Q_INVOKABLE void Afficher_Menu_principal();

private:
    std::optional<screens::KeypadOperations> operations_;
};

/// The tutorial's operations.
class TutorialBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("TutorialBridge is provided by the app")

public:
    using QObject::QObject;
    void attach(screens::ScreenOperations& operations) { operations_.emplace(operations); }

    Q_INVOKABLE void Lancer_le_calcul();
    Q_INVOKABLE void Etape_Suivante();
    Q_INVOKABLE void Verification_clavier(const QString& Case_active);
    Q_INVOKABLE void Verification_focus(const QString& Prochain_focus);
    Q_INVOKABLE void Afficher_Menu_principal();
    Q_INVOKABLE void Effacer_sauvergarde();

private:
    std::optional<screens::TutorialOperations> operations_;
};

/// One bridge of each kind, attached together.
struct ScreenBridges {
    MenuBridge menu;
    KeypadBridge keypad;
    TutorialBridge tutorial;

    void attach(screens::ScreenOperations& operations) {
        menu.attach(operations);
        keypad.attach(operations);
        tutorial.attach(operations);
    }
};

}  // namespace nonogram::app
