// The object the QML layouts call: one invokable per screen operation, each run on the current
// screen object through the screen host.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <string_view>

namespace nonogram::screens {
class ScreenHost;
}

namespace nonogram::app {

/// Forwards the buttons and fields of the layouts to the current screen object. An operation the
/// current screen does not have is ignored. Calls that arrive while an operation or a frame step
/// is running (a field's textChanged fired by the operation's own writes) are ignored too: every
/// operation runs to its end before the next one starts, and none runs nested in another.
class ScreenBridge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("ScreenBridge is provided by the app")
    Q_PROPERTY(QString screenName READ screenName NOTIFY screenNameChanged)

public:
    explicit ScreenBridge(QObject* parent = nullptr);

    /// The host the operations go to; must outlive its use here.
    void attach(screens::ScreenHost* host) { host_ = host; }

    /// Loads the first screen; false when nothing could be shown.
    bool start(std::string_view screen_name);
    /// The current screen's frame step; false when skipped because an operation is running.
    bool frame();

    [[nodiscard]] QString screenName() const;

    Q_INVOKABLE void Lancer_le_calcul();
    Q_INVOKABLE void Clic_clavier(int valeur_touche);
    Q_INVOKABLE void Effacer_sauvergarde();
    Q_INVOKABLE void Afficher_Menu_principal();
    Q_INVOKABLE void Verification_clavier(const QString& Case_active);
    Q_INVOKABLE void Verification_focus(const QString& Prochain_focus);
    Q_INVOKABLE void Etape_Suivante();
    Q_INVOKABLE void X8();
    Q_INVOKABLE void X10();
    Q_INVOKABLE void X12();
    Q_INVOKABLE void X15();
    Q_INVOKABLE void Demo();
    Q_INVOKABLE void Noter_appli();
    Q_INVOKABLE void Quitter();

signals:
    void screenNameChanged();

private:
    template <typename Step>
    bool guarded(Step step);
    template <typename... Screens, typename Operation>
    void on_current(Operation operation);

    screens::ScreenHost* host_ = nullptr;
    bool busy_ = false;
    QString shown_name_;
};

}  // namespace nonogram::app
