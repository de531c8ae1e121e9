#include "platform/Eventi.h"

#include <QEvent>
#include <QLineEdit>

namespace obx {

int PulsanteDi(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int ShiftDi(Qt::KeyboardModifiers m)
{
    int s = 0;
    if (m & Qt::ShiftModifier) s |= 1;
    if (m & Qt::ControlModifier) s |= 2;
    if (m & Qt::AltModifier) s |= 4;
    return s;
}

bool DaAltraFinestra(Qt::FocusReason r) { return r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason; }

namespace {

// Stands on a field from its focus-in by a click to the press of that
// click, which it takes; gone at the first sign that the press is not
// coming (the focus or a key elsewhere).
class PressioneDiIngresso : public QObject {
public:
    static constexpr const char* kNome = "obxPressioneDiIngresso";
    explicit PressioneDiIngresso(QLineEdit* campo) : QObject(campo), m_campo(campo)
    {
        setObjectName(QString::fromLatin1(kNome));
        campo->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != m_campo) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_campo->selectAll();
            Finito();
            return true;
        case QEvent::FocusOut:
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Hide: Finito(); return false;
        default: return false;
        }
    }

private:
    void Finito()
    {
        m_campo->removeEventFilter(this);
        setObjectName(QString());
        deleteLater();
    }
    QLineEdit* m_campo;
};

}  // namespace

void SelezionaProposta(QLineEdit* campo, Qt::FocusReason motivo)
{
    if (!campo) return;
    campo->selectAll();
    if (motivo != Qt::MouseFocusReason) return;
    // One watcher a field: a second focus-in before the press replaces none.
    if (campo->findChild<QObject*>(QString::fromLatin1(PressioneDiIngresso::kNome), Qt::FindDirectChildrenOnly)) return;
    new PressioneDiIngresso(campo);
}

}  // namespace obx
