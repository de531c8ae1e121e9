// The console window: its single instance, the loading, the activation of
// the record sets and the timer, the reset of the sitting state, the agenda
// combo and the acts tree, and the closing.  Its controls are built and
// placed in frmCons_Controlli.cpp; the window's events reach its handlers
// through frmCons_Instradamento.cpp.
#include "console/frmCons.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QErrorMessage>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>

#include "board/Etichetta.h"
#include "board/Video.h"
#include "board/frmVideo.h"
#include "console/Registri.h"
#include "console/Spoglio.h"
#include "links/ComSeriali.h"
#include "links/Tabellone.h"
#include "links/frmLED.h"
#include "platform/Dialoghi.h"
#include "platform/Elenchi.h"
#include "platform/Eventi.h"
#include "platform/Misure.h"
#include "platform/Schermo.h"
#include "platform/Temporizzatore.h"
#include "platform/Testo.h"
#include "shell/AlberoAtti.h"
#include "shell/Anagrafe.h"
#include "shell/Globali.h"
#include "shell/RecordAtti.h"

namespace obx {

namespace {

QPointer<frmCons> g_console;  // the console that is open
QPointer<frmCons> g_chiusa;   // a closed console waiting to be destroyed

constexpr int32_t kGrigio = 0xC0C0C0;

// Key of the root node of the acts tree (act nodes end with cSepara, so no
// act can have it).
const QString kRadiceAlbero = QStringLiteral("*");

// Windows that take the focus without taking the console's record sets and
// timer: the common dialogs, the projected board, the LED preview, the
// windows that say so, and the transient pop-ups of the window system.
bool SenzaDisattivazione(QWidget* w)
{
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen: return true;
    default: break;
    }
    if (qobject_cast<QMessageBox*>(w) || qobject_cast<QInputDialog*>(w) || qobject_cast<QFileDialog*>(w) ||
        qobject_cast<QColorDialog*>(w) || qobject_cast<QFontDialog*>(w) || qobject_cast<QAbstractPrintDialog*>(w) ||
        qobject_cast<QPageSetupDialog*>(w) || qobject_cast<QProgressDialog*>(w) || qobject_cast<QErrorMessage*>(w))
        return true;
    if (qobject_cast<FrmVideo*>(w) || qobject_cast<FrmLED*>(w)) return true;
    return w->property(kProprietaSenzaDisattivazione).toBool();
}

// The agenda position right-aligned in three characters, as the combo
// lists it.
QString PosizioneOdG(int pos) { return (QStringLiteral("   ") + Str(pos)).right(3); }

}  // namespace

// ---------------------------------------------------------------------------
// The single instance.

frmCons* frmConsAperto() { return g_console.data(); }

frmCons* ApreConsole()
{
    if (frmCons* c = g_console.data()) {
        c->showMaximized();
        c->raise();
        c->activateWindow();
        return c;
    }
    if (frmCons* vecchia = g_chiusa.data()) {
        if (vecchia->m_cicli == 0)
            delete vecchia;
        else
            vecchia->m_distruggiDopo = true;
    }
    auto* f = new frmCons;
    g_console = f;
    QPointer<frmCons> guardia(f);
    f->Form_Load();
    if (!guardia || g_console != f) return frmConsAperto();
    // The size of the screen, frame included, also where no window manager
    // maximises it.
    RiempieLoSchermo(f);
    f->showMaximized();
    f->raise();
    f->activateWindow();
    return f;
}

frmCons::CicloAnnidato::CicloAnnidato(frmCons& f) : m_f(&f) { ++f.m_cicli; }

frmCons::CicloAnnidato::~CicloAnnidato()
{
    if (!m_f) return;
    if (--m_f->m_cicli == 0 && m_f->m_distruggiDopo) m_f->deleteLater();
}

// ---------------------------------------------------------------------------
// The window and its controls.

frmCons::frmCons() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmCons"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("O.B.X."));
    m_twX = TwipsPerPixelX();
    m_twY = TwipsPerPixelY();

    // The console's own font: the places of its controls are measured on it.
    setFont(CarattereConsole());

    m_croTimer = new Temporizzatore(this);
    m_croTimer->SetInterval(1000);
    m_croTimer->Timer = [this] { croTimer_Timer(); };

    CreaControlli();
    CollegaEventi();
    // The one watch over the console's events (eventFilter): on the
    // application, which sees every event once for each object it is
    // delivered to; installed on a control as well, the filter would see
    // that control's events twice.
    qApp->installEventFilter(this);
}

frmCons::~frmCons()
{
    if (qApp) qApp->removeEventFilter(this);
    m_albero.Attach(nullptr);
    if (g_console == this) g_console = nullptr;
}

// ---------------------------------------------------------------------------
// Loading.

void frmCons::Form_Load()
{
    if (m_caricata) return;
    m_caricata = true;

    m_chkPelin[0]->show();
    m_txtAnag[0]->hide();
    for (int i = 1; i <= kEtichette; ++i) m_txtAnag[size_t(i)]->hide();

    DisposizioneIniziale();

    m_lblTempo[2]->hide();
    m_chkLampo->setVisible(xLampo);

    aPrenotati.assign(1, Prenotato{});
    bConsoleAperta = true;
    // The board's activation starts the console's timer; through the
    // single-instance accessor, so a closed console is never touched.
    FrmVideo::Attivazione = [] {
        if (frmCons* c = frmConsAperto()) c->croTimer().SetEnabled(true);
    };
    // "Nascondi" of the LED preview hands the operator back to the console.
    FrmLED::AttivaConsole = [] {
        if (frmCons* c = frmConsAperto()) {
            c->AttivaForm(kAttivaRecordset);
            c->raise();
            c->activateWindow();
        }
    };

    iModoAttivazione = kAttivazioneCaricamento;
    AttivaForm(kAttivaRecordset | kAttivaAzzeramento | kAttivaArgomenti | kAttivaAnagrafe);
}

// ---------------------------------------------------------------------------
// Record sets.

bool frmCons::ApreRecordset(Recordset& rs, int tabella) { return ApreTabella(rs, tabella); }

void frmCons::ChiudeRecordset()
{
    for (Recordset* rs : {&rsEventi, &rsDelibere, &rsVoti, &rsLeggi}) {
        try {
            rs->Close();
        } catch (const Errore&) {
            // Closing what is already gone changes nothing.
        }
    }
}

// ---------------------------------------------------------------------------
// AttivaForm.

void frmCons::AttivaForm(int iModo)
{
    if (iModo & kAttivaRecordset) AttivaRecordset();
    if (iModo & kAttivaAnagrafe) AttivaAnagrafe();
    if (iModo & kAttivaAzzeramento) AttivaAzzeramento();
    if (iModo & kAttivaArgomenti) AttivaArgomenti();
}

void frmCons::AttivaRecordset()
{
    // Opened afresh, so that rows written by other windows meanwhile are seen.
    for (auto [rs, t] : {std::pair{&rsEventi, 3}, {&rsVoti, 4}, {&rsDelibere, 2}, {&rsLeggi, 5}}) {
        rs->Close();
        ApreRecordset(*rs, t);
    }
    m_croTimer->SetEnabled(true);
    iModoAttivazione &= 0x7FFF & ~kAttivazioneAnteprima;
}

void frmCons::AttivaAnagrafe()
{
    m_lstParola->Clear();
    if (!GestisceAnagrafe(true)) return;
    for (size_t i = 1; i < aPosti.size(); ++i) {
        const Posto& p = aPosti[i];
        Etichetta* e = txtAnag(p.iPulsanteAN);
        if (p.iPulsanteAN == 0 || !e) continue;
        e->SetCaption(TrimSpazi(p.cNomeBreveAN));
        e->SetTop(p.nTopAN);
        e->SetLeft(p.nLeftAN);
        e->Tag = Formato(double(i), QStringLiteral("##0"));
        e->show();
        e->SetBackColor(kGrigio);
    }
    cmdParola_Click(1);
}

void frmCons::AttivaAzzeramento()
{
    for (QLabel* l : m_lblVoto) l->setText(QStringLiteral("00"));
    if (oTabellone) {
        oTabellone->iPorta = iPortaTAB;
        oTabellone->iSegnaliCOM = iRiservato & 1;
        oTabellone->iModelloDisplay = iTipoTAB;
        oTabellone->NuovaSeduta();
    }
    m_cmdConsiglio[2]->setEnabled(true);
    if (oTabellone) oTabellone->DettaglioTesto(QStringLiteral("0"));
    // The projected board's outcome cell is empty until a vote has one: its
    // design text would read as an outcome to the chamber.
    ScriveTitoloVideo(13, QString());
    cLedPresenze = QString(48, u'0');
    if (oTabellone) oTabellone->DettaglioLed(cLedPresenze);
    iStatoConsole = ((iModoOBX & kCablaggioTessere) ? kStatoTessere : 0) | kStatoOrologio;
    m_croTimer->SetInterval(1000);

    AzzeraStatoSeduta();
    m_cmbArgo[0]->SetListIndex(-1);
    m_cmbArgo[1]->SetListIndex(0);
    m_cmbTipoVoto->SetListIndex(0);
    m_cmbTipoQuorum->SetListIndex(0);
    cTipoArg = cLettereAtti.left(1);

    m_cmbArgo[2]->setEnabled(iTipoAssemblea != 4);
    m_chkImmEsec->setEnabled(false);
    m_cmdArgo[1]->setEnabled(false);
    m_cmdArgo[0]->setEnabled(false);

    iModoOBX &= 0xFFFF & ~kCablaggioRuntime;
    if (iModoOBX & kCablaggioVotatori) {
        setWindowTitle(cConsiglio);
    } else {
        setWindowTitle(QStringLiteral("Dimostrativo: Votazione Simulata"));
        if (UI().MsgBox(QStringLiteral("usa VotiObx.txt"), vbYesNo + vbQuestion) == vbYes)
            iModoOBX |= kCablaggioFileVoti;
    }

    for (QPushButton* b : m_cmdVoto) b->setEnabled(false);
    m_cmdConsiglio[0]->setText(QStringLiteral("Apertura"));
    m_cmdConsiglio[1]->setEnabled(false);
    m_cmdParola[0]->setEnabled(false);
    if (iOpzioniConsole & kConsoleATempo) {
        m_cmdParola[0]->hide();
        m_cmdTempo[2]->show();
        m_cmdTempo[3]->show();
        m_lblTempo[1]->show();
    }
    m_lblTempo[0]->setText(Formato(iTempoRelatore, QStringLiteral("00")));
    m_cmdParola[1]->setEnabled(false);
    m_boxConsiglio[3]->setEnabled(false);
    m_boxConsiglio[2]->setEnabled(false);
    m_boxConsiglio[1]->setEnabled(false);
    m_getParola->clear();
    m_getTesto[0]->clear();
    m_getTesto[1]->clear();

    lCodVoto = 0;
    for (size_t i = 1; i < aPartiti.size(); ++i) aPartiti[i].lTempoResiduo = iTempoMaxPartito * 60;

    if (lMonitor[1].hMonitor != 0) frmVideo().Mostra();
}

void frmCons::AttivaArgomenti()
{
    const VoceScelta scelta = RicordaVoceScelta();
    m_cmbArgo[0]->Clear();
    if (iTipoAssemblea != 4)
        CaricaArgomentiConsiglio();
    else
        CaricaAttiAlbero();
    RitrovaVoceScelta(scelta);
}

void frmCons::CaricaArgomentiConsiglio()
{
    if (!ApreRecordset(rsDelibere, 2)) return;
    try {
        if (rsDelibere.RecordCount() == 0) return;
        for (rsDelibere.MoveFirst(); !rsDelibere.Eof(); rsDelibere.MoveNext()) {
            const QVariant pos = rsDelibere.Field(QStringLiteral("iPosOdGDE"));
            if (!pos.isValid() || pos.isNull()) continue;
            QString voce = PosizioneOdG(pos.toInt());
            const QVariant gruppo = rsDelibere.Field(QStringLiteral("cGruppoDE"));
            if (gruppo.isValid() && !gruppo.isNull()) {
                const QString g = gruppo.toString();
                if (!g.isEmpty() && g.at(0).unicode() > 32) voce += u'/' + g.left(1);
            }
            if (rsDelibere.Field(QStringLiteral("cTipoArgDE")).toString() == u"A") {
                const QVariant num = rsDelibere.Field(QStringLiteral("iNumOdGRegolamDE"));
                const QVariant art = rsDelibere.Field(QStringLiteral("cArticoloDE"));
                voce += QStringLiteral(" (");
                voce += (num.isValid() && !num.isNull()) ? Formato(num.toInt(), QStringLiteral("####0"))
                                                         : QStringLiteral("?");
                voce += u'.';
                if (art.isValid() && !art.isNull()) voce += TrimSpazi(art.toString());
                voce += u')';
            }
            m_cmbArgo[0]->AddItem(voce);
        }
    } catch (const Errore& e) {
        MostraErrore(e);
    }
}

void frmCons::CaricaAttiAlbero()
{
    // The act selected, or the nearest of its parents still there, stays
    // selected: the highlight and the act the keys take stay one.
    const QStringList scelta = m_albero.PercorsoSelezione();
    m_albero.Clear();
    try {
        NodoAlbero* radice = m_albero.Add(QString(), kRadiceAlbero, QStringLiteral("Crea Atto 1° Livello"));
        radice->SetSorted(true);
        radice->SetTag(QString());
        CaricaAlbero(m_albero, 1, QString(), QString(), QString(), 1);
    } catch (const Errore& e) {
        MostraErrore(e);
    }
    m_albero.RiprendeSelezione(scelta);

    if (!ApreRecordset(rsLeggi, 5)) return;
    try {
        if (rsLeggi.RecordCount() == 0) return;
        for (rsLeggi.MoveFirst(); !rsLeggi.Eof(); rsLeggi.MoveNext()) {
            // The same entry as a new act gets at the console.
            m_cmbArgo[0]->AddItem(VoceListaAtti(rsLeggi.Field(QStringLiteral("cParametriLG")).toString(),
                                                rsLeggi.Field(QStringLiteral("cNumeroAttoLG")).toString(),
                                                rsLeggi.Field(QStringLiteral("cTreeKeyLG")).toString(),
                                                rsLeggi.Field(QStringLiteral("iCodLeggeLG")).toInt()));
        }
    } catch (const Errore& e) {
        MostraErrore(e);
    }
}

// ---------------------------------------------------------------------------
// Activation.

void frmCons::CambioAttivazione(QWidget* attiva)
{
    // Another program, or no window at all: the console keeps what it has.
    if (!attiva || m_scaricata) return;
    if (attiva == this) {
        if (m_attiva) return;
        m_attiva = true;
        QMetaObject::invokeMethod(
            this, [this] { Form_Activate(); }, Qt::QueuedConnection);
        return;
    }
    if (!m_attiva || SenzaDisattivazione(attiva)) return;
    m_attiva = false;
    QMetaObject::invokeMethod(
        this, [this] { Form_Deactivate(); }, Qt::QueuedConnection);
}

void frmCons::Form_Activate()
{
    if (m_scaricata) return;
    switch (iModoAttivazione) {
    case kAttivazioneChiusura:
        iModoAttivazione = 0;
        m_croTimer->SetEnabled(true);
        break;
    case kAttivazioneCaricamento: {
        iModoAttivazione = 0;
        iPrenotazioni &= ~kPrenotazioniSospese;
        auto haRighe = [](Recordset& rs, int t) {
            try {
                if (rs.IsOpen()) return rs.RecordCount() > 0;
                return dbArchivio.RowCount(cTabelle[size_t(t)]) > 0;
            } catch (const Errore& e) {
                MostraErrore(e);
            }
            return false;
        };
        // Cancel is the default answer: a stray Enter keeps the rows.
        auto azzera = [this](Recordset& rs, int t, const char* domanda) {
            if (UI().MsgBox(QString::fromLatin1(domanda), vbOKCancel + vbQuestion + vbDefaultButton2) != vbOK) return;
            try {
                dbArchivio.Execute(QStringLiteral("DELETE * FROM ") + cTabelle[size_t(t)] + u';');
            } catch (const Errore& e) {
                MostraErrore(e);
            }
            // The record set is opened again over what is left.
            rs.Close();
            ApreRecordset(rs, t);
        };
        if (haRighe(rsEventi, 3)) azzera(rsEventi, 3, "Azzera Lista Eventi");
        if (haRighe(rsVoti, 4)) azzera(rsVoti, 4, "Azzera Votazioni");
        m_croTimer->SetEnabled(true);
        break;
    }
    case kAttivazioneTasti: break;
    default: AttivaForm(kAttivaRecordset); break;
    }
    bCambioArgo = false;
}

void frmCons::Form_Deactivate()
{
    if (iModoAttivazione & kAttivazioneTasti) return;
    ChiudeRecordset();
    m_croTimer->SetEnabled(false);
    if (iModoAttivazione & kAttivazioneChiusura) {
        if (oTabellone) oTabellone->ChiudeCom();
        iModoAttivazione = 0;
    }
}

// ---------------------------------------------------------------------------
// Closing.

bool frmCons::Chiude()
{
    if (m_scaricata) return true;
    close();
    return m_scaricata;
}

void frmCons::Form_Unload(bool& cancel)
{
    // A running vote would be lost with the window: the operator ends it
    // first (the sitting's closing drops it on purpose before closing).
    // Also one whose central ended its data and still waits for its close,
    // and one being armed or closed.
    if (RifiutaDuranteVoto()) {
        cancel = true;
        return;
    }
    if (m_cmdConsiglio[0]->text() == u"Chiusura") {
        if (UI().MsgBox(QStringLiteral("Confermi Chiusura Seduta"), vbOKCancel + vbQuestion) != vbOK) {
            cancel = true;
            return;
        }
        SalvaEvento(QStringLiteral("C"), QString());
        if (oTabellone) {
            oTabellone->DettaglioLed(QString(48, u'0'));
            oTabellone->DettaglioTesto(QStringLiteral("9"));
        }
        m_cmbArgo[2]->Clear();
        UI().MsgBox(QStringLiteral("Seduta Conclusa"), vbOKOnly);
        if (oTabellone) oTabellone->ChiudeCom();
        ScaricaFrmVideo();
        if (oComCARD.PortOpen()) oComCARD.SetPortOpen(false);
        iModoAttivazione = kAttivazioneChiusura;
    }
    ScaricaFrmVideo();
    bConsoleAperta = false;
    if (iOpzioniConsole & kConsolePresenzeBloccabili) iOpzioniConsole &= ~kConsolePresenzeBloccate;
}

void frmCons::closeEvent(QCloseEvent* e)
{
    if (m_scaricata) {
        e->accept();
        return;
    }
    if (m_inChiusura) {
        // Asked again while the closing's own questions are up.
        e->ignore();
        return;
    }
    m_inChiusura = true;
    QPointer<frmCons> io(this);
    bool cancel = false;
    Form_Unload(cancel);
    if (!io) return;
    m_inChiusura = false;
    if (cancel) {
        e->ignore();
        return;
    }
    Scarica();
    e->accept();
}

void frmCons::Scarica()
{
    m_scaricata = true;
    if (g_console == this) g_console = nullptr;
    g_chiusa = this;
    // What losing the focus does, done now: the window goes away before
    // another window of the program can take it.
    if (m_attiva) {
        m_attiva = false;
        Form_Deactivate();
    }
    if (iModoAttivazione & kAttivazioneChiusura) {
        if (oTabellone) oTabellone->ChiudeCom();
        iModoAttivazione = 0;
    }
    m_croTimer->SetEnabled(false);
    ChiudeRecordset();
    qApp->removeEventFilter(this);
    hide();
    // Destroyed by the next opening, or once the waits running inside it end.
    if (m_cicli == 0)
        deleteLater();
    else
        m_distruggiDopo = true;
}

}  // namespace obx
