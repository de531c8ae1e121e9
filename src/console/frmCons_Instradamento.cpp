// The routing of the console window's events to its handlers: the signals
// of its buttons, combos, lists and tree, and the one watch over the
// application's events (the activation of the program's windows, keys, and
// presses on the seat labels, the guests' list, the speaker's box and the
// title boxes).
#include "console/frmCons.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "board/Etichetta.h"
#include "platform/Elenchi.h"
#include "platform/Eventi.h"
#include "shell/Globali.h"

namespace obx {

namespace {

// Key numbers of the console's key handler (those of the function keys are
// what the handlers compare with).
int CodiceTasto(const QKeyEvent* k)
{
    const int q = k->key();
    if (q >= Qt::Key_F1 && q <= Qt::Key_F24) return 112 + (q - Qt::Key_F1);
    if (q >= Qt::Key_A && q <= Qt::Key_Z) return 65 + (q - Qt::Key_A);
    if (q >= Qt::Key_0 && q <= Qt::Key_9) return 48 + (q - Qt::Key_0);
    switch (q) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    default: return 0;
    }
}

}  // namespace

void frmCons::CollegaEventi()
{
    // Button i of a row goes to its handler with index i.
    const auto collega = [this](const auto& pulsanti, void (frmCons::*gestore)(int)) {
        for (int i = 0; i < int(pulsanti.size()); ++i)
            connect(pulsanti[size_t(i)], &QAbstractButton::clicked, this, [this, i, gestore] { (this->*gestore)(i); });
    };
    collega(m_cmdConsiglio, &frmCons::cmdConsiglio_Click);
    collega(m_cmdVoto, &frmCons::cmdVoto_Click);
    collega(m_cmdServizio, &frmCons::cmdServizio_Click);
    collega(m_cmdArgo, &frmCons::cmdArgo_Click);
    collega(m_cmdParola, &frmCons::cmdParola_Click);
    collega(m_cmdTempo, &frmCons::cmdTempo_Click);
    collega(m_cmdAtto, &frmCons::cmdAtto_Click);
    for (int i = 0; i < int(m_cmbArgo.size()); ++i) m_cmbArgo[size_t(i)]->Click = [this, i] { cmbArgo_Click(i); };
    m_cmbTipoVoto->Click = [this] { cmbTipoVoto_Click(); };
    m_cmbTipoQuorum->Click = [this] { cmbTipoQuorum_Click(); };
    m_lstPrenotati->Click = [this] { lstPrenotati_Click(); };
    connect(m_chkImmEsec, &QCheckBox::clicked, this, [this] { chkImmEsec_Click(); });
    connect(m_mnuPopupSub[0], &QAction::triggered, this, [this] { mnuPopupSub_Click(0); });
    m_albero.NodeClick = [this](NodoAlbero* n) { oAlbero_NodeClick(n); };
}

// ---------------------------------------------------------------------------
// Events of the window system turned into the console's handlers.

bool frmCons::eventFilter(QObject* o, QEvent* e)
{
    switch (e->type()) {
    case QEvent::WindowActivate: {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && w->isWindow() && w == QApplication::activeWindow()) CambioAttivazione(w);
        break;
    }
    case QEvent::KeyPress: {
        if (m_scaricata) break;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->window() != this) break;
        auto* k = static_cast<QKeyEvent*>(e);
        int codice = CodiceTasto(k);
        if (codice == 0) break;
        Form_KeyDown(codice, ShiftDi(k->modifiers()));
        if (codice == 0) return true;
        break;
    }
    case QEvent::MouseButtonPress:
        if (!m_scaricata && PressioneSuControllo(o, static_cast<QMouseEvent*>(e))) return true;
        break;
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(e);
        if (!m_scaricata && o == m_txtOBX && m->button() == Qt::LeftButton) txtOBX_Click();
        // The release of a Ctrl+click on the guests' list goes to the list
        // without its Ctrl as the press did, or the list would take it for a
        // Ctrl+click of its own and drop the entry the console acted on.
        if (o == m_lstParola->viewport() && o != m_pressioneInConsegna &&
            m->modifiers().testFlag(Qt::ControlModifier)) {
            Consegna(o, *m);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        if (!m_scaricata && o == m_getIDAtto) {
            getIDAtto_GotFocus();
            // The identifier proposed is replaced by what the operator types,
            // the field entered by a click as by Tab.
            const QString id = m_getIDAtto->text();
            if (!id.isEmpty() && id == m_getIDAtto->property("obxIdProposto").toString())
                SelezionaProposta(m_getIDAtto, static_cast<QFocusEvent*>(e)->reason());
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(o, e);
}

bool frmCons::PressioneSuControllo(QObject* o, QMouseEvent* m)
{
    // The copy being handed to the control below goes its own way.
    if (o == m_pressioneInConsegna) return false;
    int etichetta = 0;
    for (int i = 1; i <= kEtichette && etichetta == 0; ++i)
        if (o == m_txtAnag[size_t(i)]) etichetta = i;
    const bool ospiti = o == m_lstParola->viewport();
    const bool parola = o == m_getParola;
    const int testo = o == m_getTesto[0]->viewport() ? 0 : o == m_getTesto[1]->viewport() ? 1 : -1;
    if (etichetta == 0 && !ospiti && !parola && testo < 0) return false;
    // A disabled control takes no press, and runs nothing.
    if (!static_cast<QWidget*>(o)->isEnabled()) return false;

    const int pulsante = PulsanteDi(m->button());
    const int maiusc = ShiftDi(m->modifiers());
    const float x = float(m->position().x() * m_twX), y = float(m->position().y() * m_twY);

    // The control takes the press first, as it would unwatched (the guests'
    // list selects the entry under the pointer, so that a Ctrl+click acts on
    // the entry clicked); the handler then sees the control as the press
    // left it.  The press itself goes no further: one press, one run.
    QPointer<QObject> controllo(o);
    if (!Consegna(o, *m)) return true;
    if (!controllo || m_scaricata) return true;

    if (etichetta > 0)
        txtAnag_MouseDown(etichetta, pulsante, maiusc, x, y);
    else if (ospiti)
        lstParola_MouseDown(pulsante, maiusc, x, y);
    else if (parola)
        getParola_MouseDown(pulsante, maiusc, x, y);
    else
        getTesto_Click(testo);
    return true;
}

bool frmCons::Consegna(QObject* o, const QMouseEvent& m)
{
    // Ctrl on the guests' list is the console's (it opens the guest's
    // operations), never the list's own (which would unselect the entry
    // already selected): the list takes the event without it.
    std::unique_ptr<QMouseEvent> copia(static_cast<QMouseEvent*>(m.clone()));
    if (o == m_lstParola->viewport() && m.modifiers().testFlag(Qt::ControlModifier))
        copia = std::make_unique<QMouseEvent>(m.type(), m.position(), m.scenePosition(), m.globalPosition(), m.button(),
                                              m.buttons(), m.modifiers() & ~Qt::ControlModifier, m.pointingDevice());
    QPointer<frmCons> io(this);
    QObject* prima = m_pressioneInConsegna;
    m_pressioneInConsegna = o;
    QCoreApplication::sendEvent(o, copia.get());
    if (!io) return false;
    m_pressioneInConsegna = prima;
    return true;
}

}  // namespace obx
