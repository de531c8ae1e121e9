// The console's controls: their building at their design-time places, the
// accessors by which the console's other files and the tests reach them,
// and their placing at loading for the monitor, the assembly kind and the
// bookings.
#include "console/frmCons.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "board/Etichetta.h"
#include "links/ComSeriali.h"
#include "links/Tabellone.h"
#include "platform/Elenchi.h"
#include "reports/Stampa.h"
#include "shell/Campi.h"
#include "shell/Globali.h"

namespace obx {

namespace {

constexpr int32_t kGrigio = 0xC0C0C0;

// Design-time measures of the console (twips).
constexpr double kMargine = 60;               // between the frames and the window's edges
constexpr double kLarghezzaPosti = 6000;      // the seat area, as wide as the layout editor's
constexpr double kAltezzaRiga = 315;          // combo boxes and text fields
constexpr double kLarghezzaDidascalia = 690;  // captions left of a field
constexpr double kSinistraAlbero = 10224;     // the acts tree, right of the vote frame
constexpr double kAltezzaBasso = 1872;        // the agenda and vote frames

// Twips a combo box needs for each of its entries to read whole: the widest
// entry, the room its style takes around the text, and a breath of three
// pixels each side.
double LarghezzaVoci(const QComboBox* c, double twX)
{
    int testo = 0;
    for (int i = 0; i < c->count(); ++i) testo = std::max(testo, c->fontMetrics().horizontalAdvance(c->itemText(i)));
    QStyleOptionComboBox o;
    o.initFrom(c);
    o.rect = QRect(0, 0, 1000, std::max(c->height(), 20));
    const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
    return (testo + 6 + (1000 - campo.width())) * twX;
}

// Column of the vote panel under whose title figure lblVoto(i) stands:
// the columns are titled "Presenti", "Quorum", "Favor.", "Contrari",
// "Astenuti", "Votanti", "non Vot."; the figures hold the voters (0), those
// present (1), the threshold (2), yes (3), abstentions (4), no (5) and the
// non-voters (6).
int ColonnaDelVoto(int i)
{
    static const int colonna[7] = {5, 0, 1, 2, 4, 3, 6};
    return i >= 0 && i < 7 ? colonna[i] : 0;
}

}  // namespace

void frmCons::Piazza(QWidget* w, double left, double top, double width, double height) const
{
    if (!w) return;
    w->setGeometry(int(std::lround(left / m_twX)), int(std::lround(top / m_twY)),
                   std::max(1, int(std::lround(width / m_twX))), std::max(1, int(std::lround(height / m_twY))));
}

double frmCons::Left(const QWidget* w) const { return w->x() * m_twX; }
double frmCons::Top(const QWidget* w) const { return w->y() * m_twY; }
double frmCons::Width(const QWidget* w) const { return w->width() * m_twX; }
double frmCons::Height(const QWidget* w) const { return w->height() * m_twY; }
void frmCons::SetLeft(QWidget* w, double t) const { Piazza(w, t, Top(w), Width(w), Height(w)); }
void frmCons::SetTop(QWidget* w, double t) const { Piazza(w, Left(w), t, Width(w), Height(w)); }
void frmCons::SetWidth(QWidget* w, double t) const { Piazza(w, Left(w), Top(w), t, Height(w)); }
void frmCons::SetHeight(QWidget* w, double t) const { Piazza(w, Left(w), Top(w), Width(w), t); }

namespace {
template <typename T, size_t N>
T* Elemento(const std::array<T*, N>& a, int i)
{
    return i >= 0 && i < int(N) ? a[size_t(i)] : nullptr;
}
}  // namespace

QGroupBox* frmCons::boxConsiglio(int i) const { return Elemento(m_boxConsiglio, i); }
QPushButton* frmCons::cmdConsiglio(int i) const { return Elemento(m_cmdConsiglio, i); }
QPushButton* frmCons::cmdVoto(int i) const { return Elemento(m_cmdVoto, i); }
QToolButton* frmCons::cmdServizio(int i) const { return Elemento(m_cmdServizio, i); }
ElencoCombo* frmCons::cmbArgo(int i) const { return Elemento(m_cmbArgo, i); }
QLabel* frmCons::lblArgo(int i) const { return Elemento(m_lblArgo, i); }
QPushButton* frmCons::cmdArgo(int i) const { return Elemento(m_cmdArgo, i); }
QPlainTextEdit* frmCons::getTesto(int i) const { return Elemento(m_getTesto, i); }
QPushButton* frmCons::cmdParola(int i) const { return Elemento(m_cmdParola, i); }
QPushButton* frmCons::cmdTempo(int i) const { return Elemento(m_cmdTempo, i); }
QLabel* frmCons::lblTempo(int i) const { return Elemento(m_lblTempo, i); }
QLabel* frmCons::lblTitolo(int i) const { return Elemento(m_lblTitolo, i); }
QLabel* frmCons::lblVoto(int i) const { return Elemento(m_lblVoto, i); }
Etichetta* frmCons::txtAnag(int i) const { return Elemento(m_txtAnag, i); }
QPushButton* frmCons::cmdAtto(int i) const { return Elemento(m_cmdAtto, i); }
QLabel* frmCons::lblAtto(int i) const { return Elemento(m_lblAtto, i); }
QCheckBox* frmCons::chkPelin(int i) const { return Elemento(m_chkPelin, i); }
QAction* frmCons::mnuPopupSub(int i) const { return Elemento(m_mnuPopupSub, i); }

// The console's printer dialog chooses the program's one printer, the one
// every report prints on.
QPrinter& frmCons::dlgDialogBox() { return Stampante(); }

// Design-time places (twips), those of the large layout.  The loading
// moves and sizes what depends on the monitor, the assembly kind and the
// bookings (DisposizioneIniziale).  Every place is chosen so that the whole
// console lies inside a window of 640 x 480 pixels (small layout) or of
// 800 x 600 (large layout) with the console's own font.
void frmCons::CreaControlli()
{
    auto nomina = [](QWidget* w, const char* nome, int i = -1) {
        w->setObjectName(i < 0 ? QString::fromLatin1(nome) : QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(i));
    };
    auto gruppo = [this](QWidget* in, const char* titolo, double l, double t, double w, double h) {
        auto* b = new QGroupBox(QString::fromUtf8(titolo), in);
        Piazza(b, l, t, w, h);
        return b;
    };
    auto bottone = [this](QWidget* in, const char* testo, double l, double t, double w, double h) {
        auto* b = new QPushButton(QString::fromUtf8(testo), in);
        b->setFocusPolicy(Qt::TabFocus);
        Piazza(b, l, t, w, h);
        return b;
    };
    auto etichetta = [this](QWidget* in, const char* testo, double l, double t, double w, double h) {
        auto* e = new QLabel(QString::fromUtf8(testo), in);
        Piazza(e, l, t, w, h);
        return e;
    };
    auto combo = [this](QWidget* in, double l, double t, double w) {
        auto* c = new ElencoCombo(in);
        Piazza(c, l, t, w, kAltezzaRiga);
        return c;
    };

    // Seat area on the left, the agenda and vote frames below it; right of
    // the seats the bookings, the clock with the sitting buttons, the debate
    // (covered by the vote lists during a vote) and the two check boxes; the
    // services and, in the laws mode, the acts tree in the right column.
    static const char* titoliBox[8] = {"Aventi diritto al Voto", "Dibattito",          "Votazione",    "Argomenti",
                                       "Devono Votare ...",      "Non possono Votare", "Prenotazioni", "Servizio"};
    for (int i = 0; i < 8; ++i) {
        m_boxConsiglio[size_t(i)] = gruppo(this, titoliBox[i], 0, 0, 1000, 1000);
        nomina(m_boxConsiglio[size_t(i)], "boxConsiglio", i);
    }
    Piazza(m_boxConsiglio[0], kMargine, kMargine, kLarghezzaPosti, 6600);
    Piazza(m_boxConsiglio[6], 6180, kMargine, 1920, 2760);
    Piazza(m_boxConsiglio[7], 10320, 0, 1440, 1860);
    m_boxConsiglio[4]->hide();
    m_boxConsiglio[5]->hide();

    // Seat labels: 0 is the pattern the others are made from; the size of
    // the labels of the seat-layout editor, whose places they take.
    for (int i = 0; i <= kEtichette; ++i) {
        auto* e = new Etichetta(m_boxConsiglio[0], m_twX, m_twY);
        e->Move(120, 240, 1212, 360);
        e->SetAllineamento(Etichetta::Centro);
        e->SetBackColor(kGrigio);
        e->SetBackStyle(1);
        e->setFrameShape(QFrame::Box);
        e->setCursor(Qt::PointingHandCursor);
        e->hide();
        nomina(e, "txtAnag", i);
        m_txtAnag[size_t(i)] = e;
    }

    // Debate (its contents are laid out by DisponeDibattito).
    QGroupBox* dib = m_boxConsiglio[1];
    m_getParola = new QLineEdit(dib);
    nomina(m_getParola, "getParola");
    m_lstParola = new ElencoLista(dib);
    nomina(m_lstParola, "lstParola");
    static const char* parola[3] = {"Conclude", "Rilegge Lista", "Prenotazioni OFF"};
    for (int i = 0; i < 3; ++i) {
        m_cmdParola[size_t(i)] = bottone(dib, parola[i], 0, 0, 1000, 360);
        nomina(m_cmdParola[size_t(i)], "cmdParola", i);
    }
    for (int i = 0; i < 4; ++i) {
        m_cmdTempo[size_t(i)] = bottone(dib, i % 2 ? "-" : "+", 0, 0, 390, 360);
        nomina(m_cmdTempo[size_t(i)], "cmdTempo", i);
    }
    for (int i : {0, 1}) {
        m_lblTempo[size_t(i)] = etichetta(dib, "", 0, 0, 540, 300);
        m_lblTempo[size_t(i)]->setAlignment(Qt::AlignCenter);
        nomina(m_lblTempo[size_t(i)], "lblTempo", i);
    }
    m_lblTempo[1]->hide();
    m_cmdTempo[2]->hide();
    m_cmdTempo[3]->hide();

    // Vote lists over the debate.
    m_lstVotanti = new ElencoLista(m_boxConsiglio[4]);
    nomina(m_lstVotanti, "lstVotanti");
    m_lstAssenti = new ElencoLista(m_boxConsiglio[5]);
    nomina(m_lstAssenti, "lstAssenti");

    // Bookings.
    m_lstPrenotati = new ElencoLista(m_boxConsiglio[6]);
    nomina(m_lstPrenotati, "lstPrenotati");
    Piazza(m_lstPrenotati, 120, 240, 1680, 2520);

    // Services: two columns of three.
    static const char* suggerimenti[6] = {"Aggiunge nuovi OdG (+ CTRL per eliminare)",
                                          "Stampa lista Eventi",
                                          "Sostituzione Segretario",
                                          "Promemoria funzioni dedicate",
                                          "Seleziona Atto da votare (+Ctrl reset)",
                                          "Verifica Voto Precedente"};
    static const char* simboli[6] = {"+", "E", "S", "?", "A", "V"};
    for (int i = 0; i < 6; ++i) {
        auto* b = new QToolButton(m_boxConsiglio[7]);
        b->setText(QString::fromLatin1(simboli[i]));
        b->setToolTip(QString::fromUtf8(suggerimenti[i]));
        b->setFocusPolicy(Qt::TabFocus);
        Piazza(b, 120 + 660 * (i % 2), 240 + 540 * (i / 2), 540, 480);
        nomina(b, "cmdServizio", i);
        m_cmdServizio[size_t(i)] = b;
    }

    // Clock and sitting buttons (DisponeOrologio places them).
    m_txtOBX = new QLabel(QStringLiteral("00:00:00"), this);
    nomina(m_txtOBX, "txtOBX");
    m_txtOBX->setAlignment(Qt::AlignCenter);
    m_txtOBX->setFrameShape(QFrame::Panel);
    QFont orologio = font();
    orologio.setPointSize(10);
    orologio.setBold(true);
    m_txtOBX->setFont(orologio);
    static const char* seduta[3] = {"Apertura", "Sospesa", "Presenze Tabellone"};
    for (int i = 0; i < 3; ++i) {
        m_cmdConsiglio[size_t(i)] = bottone(this, seduta[i], 0, 0, 1000, 420);
        nomina(m_cmdConsiglio[size_t(i)], "cmdConsiglio", i);
    }
    m_chkLampo = new QCheckBox(QStringLiteral("Lampeggio"), this);
    nomina(m_chkLampo, "chkLampo");
    m_chkPelin[0] = new QCheckBox(QStringLiteral("voto casuale se CTRL premuto"), this);
    nomina(m_chkPelin[0], "chkPelin", 0);
    m_chkPelin[0]->hide();

    // Agenda (the places that depend on the assembly kind are set at loading).
    QGroupBox* arg = m_boxConsiglio[3];
    static const char* argo[4] = {"Arg.:", "Emend.:", "OdG:", "Descr.:"};
    for (int i = 0; i < 4; ++i) {
        m_lblArgo[size_t(i)] = etichetta(arg, argo[i], 120, 270, kLarghezzaDidascalia, 270);
        nomina(m_lblArgo[size_t(i)], "lblArgo", i);
    }
    Piazza(m_lblArgo[1], 120, 630, kLarghezzaDidascalia, 270);
    Piazza(m_lblArgo[2], 2580, 270, 420, 270);
    Piazza(m_lblArgo[3], 120, 1530, kLarghezzaDidascalia, 270);
    m_cmbArgo[0] = combo(arg, 840, 240, 1692);
    m_cmbArgo[1] = combo(arg, 3000, 240, 1692);
    m_cmbArgo[2] = combo(arg, 840, 600, 1692);
    m_cmbArgo[3] = combo(arg, 3000, 960, 1692);
    for (int i = 0; i < 4; ++i) nomina(m_cmbArgo[size_t(i)], "cmbArgo", i);
    m_cmdArgo[0] = bottone(arg, "Nota", 120, 960, 960, 360);
    m_cmdArgo[1] = bottone(arg, "Emend.", 2580, 600, 720, kAltezzaRiga);
    for (int i = 0; i < 2; ++i) nomina(m_cmdArgo[size_t(i)], "cmdArgo", i);
    m_chkImmEsec = new QCheckBox(QStringLiteral("Im. Es."), arg);
    nomina(m_chkImmEsec, "chkImmEsec");
    Piazza(m_chkImmEsec, 120, 1440, 1020, 300);
    m_getDescEme = new QLineEdit(arg);
    nomina(m_getDescEme, "getDescEme");
    Piazza(m_getDescEme, 840, 1500, 3852, kAltezzaRiga);
    m_getTesto[0] = new QPlainTextEdit(arg);
    Piazza(m_getTesto[0], 1200, 960, 3492, 852);

    // Vote.  The titles read, left to right, in their own order; each
    // figure stands under the title that names what it holds: lblVoto(0)
    // the voters, (1) those present, (2) the threshold, (3) yes, (4)
    // abstentions, (5) no, (6) the non-voters.
    QGroupBox* vot = m_boxConsiglio[2];
    static const char* titoli[7] = {"Presenti", "Quorum", "Favor.", "Contrari", "Astenuti", "Votanti", "non Vot."};
    for (int i = 0; i < 7; ++i) {
        m_lblTitolo[size_t(i)] = etichetta(vot, titoli[i], 120 + 720 * i, 240, 720, 240);
        m_lblTitolo[size_t(i)]->setAlignment(Qt::AlignCenter);
        nomina(m_lblTitolo[size_t(i)], "lblTitolo", i);
    }
    for (int i = 0; i < 7; ++i) {
        m_lblVoto[size_t(i)] = etichetta(vot, "", 240 + 720 * ColonnaDelVoto(i), 540, 480, 300);
        m_lblVoto[size_t(i)]->setAlignment(Qt::AlignCenter);
        m_lblVoto[size_t(i)]->setFrameShape(QFrame::Panel);
        nomina(m_lblVoto[size_t(i)], "lblVoto", i);
    }
    m_lblArgo[4] = etichetta(vot, "Voto:", 120, 900, kLarghezzaDidascalia, 270);
    m_lblArgo[5] = etichetta(vot, "Quorum:", 120, 1260, kLarghezzaDidascalia, 270);
    for (int i : {4, 5}) nomina(m_lblArgo[size_t(i)], "lblArgo", i);
    m_cmbTipoVoto = combo(vot, 840, 870, 1272);
    nomina(m_cmbTipoVoto, "cmbTipoVoto");
    m_cmbTipoQuorum = combo(vot, 840, 1230, 1272);
    nomina(m_cmbTipoQuorum, "cmbTipoQuorum");
    // Three columns of two, each as wide as its longer caption needs.
    static const char* voti[6] = {"Aperta", "Annulla", "Presenze", "Chiusa", "Stampa", "Prova"};
    static const double sinistra[3] = {2172, 2862, 3612};
    static const double larghezza[3] = {660, 720, 840};
    for (int i = 0; i < 6; ++i) {
        m_cmdVoto[size_t(i)] = bottone(vot, voti[i], sinistra[i % 3], 870 + 360 * (i / 3), larghezza[i % 3], 330);
        nomina(m_cmdVoto[size_t(i)], "cmdVoto", i);
    }
    m_lblTempo[2] = etichetta(vot, "", 120, 1590, 480, 240);
    m_lblTempo[2]->setAlignment(Qt::AlignCenter);
    nomina(m_lblTempo[2], "lblTempo", 2);
    // The outcome takes the rest of the row: the longest outcome,
    // "NON RINVIATO AD ALTRA SEDUTA", reads whole.
    m_lblEsito = etichetta(vot, "", 660, 1590, 3792, 240);
    nomina(m_lblEsito, "lblEsito");
    m_lblEsito->setAlignment(Qt::AlignCenter);
    QFont grassetto = font();
    grassetto.setBold(true);
    m_lblEsito->setFont(grassetto);
    m_lblEsito->hide();
    m_getTesto[1] = new QPlainTextEdit(vot);
    Piazza(m_getTesto[1], 120, 240, 4332, 1572);
    m_getTesto[1]->hide();
    for (int i = 0; i < 2; ++i) nomina(m_getTesto[size_t(i)], "getTesto", i);

    // Acts tree and the new-act panel (laws mode).  In the large layout the
    // tree takes the right column under the services, down to the panel.
    m_alberoVista = new QTreeWidget(this);
    nomina(m_alberoVista, "oAlbero");
    m_alberoVista->setHeaderHidden(true);
    // A title longer than the tree is wide scrolls rather than being cut.
    m_alberoVista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_alberoVista->header()->setStretchLastSection(false);
    Piazza(m_alberoVista, kSinistraAlbero, 1920, 1584, 5000);
    m_alberoVista->hide();
    m_albero.Attach(m_alberoVista);
    m_boxCreaAtti = gruppo(this, "Nuovo Atto", 6180, 2880, 1440, 1350);
    nomina(m_boxCreaAtti, "boxCreaAtti");
    m_lblAtto[0] = etichetta(m_boxCreaAtti, "ID:", 120, 270, 420, 270);
    m_getIDAtto = new QLineEdit(m_boxCreaAtti);
    nomina(m_getIDAtto, "getIDAtto");
    Piazza(m_getIDAtto, 570, 240, 750, kAltezzaRiga);
    m_lblAtto[1] = etichetta(m_boxCreaAtti, "Tipo:", 120, 630, 420, 270);
    for (int i = 0; i < 2; ++i) nomina(m_lblAtto[size_t(i)], "lblAtto", i);
    m_cmbTipoAtto = combo(m_boxCreaAtti, 570, 600, 750);
    nomina(m_cmbTipoAtto, "cmbTipoAtto");
    m_cmdAtto[0] = bottone(m_boxCreaAtti, "Salva", 120, 960, 510, 330);
    m_cmdAtto[1] = bottone(m_boxCreaAtti, "Annulla", 660, 960, 660, 330);
    for (int i = 0; i < 2; ++i) nomina(m_cmdAtto[size_t(i)], "cmdAtto", i);
    m_boxCreaAtti->hide();

    // Pop-up menu of the seats.
    m_mnuPopup = new QMenu(QStringLiteral("Funzioni dedicate"), this);
    m_mnuPopupSub[0] = m_mnuPopup->addAction(QStringLiteral("Inizio Intervento"));
    m_mnuPopupSub[1] = m_mnuPopup->addSeparator();
}

void frmCons::DisposizioneIniziale()
{
    QGroupBox* const* box = m_boxConsiglio.data();

    // Screen size of the control monitor, in twips.
    const double altezza = lMonitor[0].nAlt * m_twY;
    const double larghezza = lMonitor[0].nLar * m_twX;
    const bool grande = altezza > 7200;
    if (grande) {
        SetHeight(box[0], 6600);
        SetWidth(box[2], 5292);
        Piazza(m_lblTitolo[6], 4440, 240, Width(m_lblTitolo[6]), Height(m_lblTitolo[6]));
        Piazza(m_lblVoto[6], 4560, 540, Width(m_lblVoto[6]), Height(m_lblVoto[6]));
        m_lblTitolo[6]->show();
        m_lblVoto[6]->show();
        for (QPushButton* b : m_cmdVoto) SetLeft(b, Left(b) + 600);
        SetLeft(m_lblTempo[2], Left(m_lblTempo[2]) + 600);
        SetLeft(m_lblEsito, Left(m_lblEsito) + 600);
        SetWidth(m_cmbTipoVoto, Width(m_cmbTipoVoto) + 600);
        SetWidth(m_cmbTipoQuorum, Width(m_cmbTipoQuorum) + 600);
        Piazza(box[7], 10320, 0, Width(box[7]), Height(box[7]));
        box[7]->show();
    } else {
        SetHeight(box[0], 4692);
        SetWidth(box[2], 4572);
        box[7]->hide();
        // The column "non Vot." is only in the large layout.
        m_lblTitolo[6]->hide();
        m_lblVoto[6]->hide();
    }

    // The agenda and vote frames side by side below the seats.
    const double sotto = Top(box[0]) + Height(box[0]) + kMargine;
    Piazza(box[3], kMargine, sotto, 4752, kAltezzaBasso);
    Piazza(box[2], Left(box[3]) + Width(box[3]) + kMargine, sotto, Width(box[2]), kAltezzaBasso);

    // Booked-speakers panel, where the bookings put it (shown or not below).
    const double finestra = larghezza > 0 ? larghezza : width() * m_twX;
    if (finestra <= 9600)
        Piazza(box[6], Left(box[0]) + 6120, Top(box[0]), 1452, 2760);
    else
        Piazza(box[6], Left(box[0]) + Width(box[0]) + 120, Top(box[0]), 1920, 2760);

    const double destraPrenotazioni = Left(box[6]) + Width(box[6]) + kMargine;
    if (grande) {
        // Right of the bookings the clock and the sitting buttons; under
        // them the debate, then the two check boxes.
        DisponeOrologio(std::max(destraPrenotazioni, 8160.0), kMargine, false);
        Piazza(box[1], Left(box[6]), 2880, 3960, 2580);
        const double riga = Top(box[1]) + Height(box[1]) + kMargine;
        Piazza(m_chkLampo, Left(box[1]), riga, 1200, 300);
        Piazza(m_chkPelin[0], Left(box[1]) + 1260, riga, 2700, 300);
    } else {
        // The debate as a column right of the bookings, as high as the seat
        // area; the clock, the sitting buttons and the check boxes in a row
        // under the agenda and vote frames.
        Piazza(box[1], destraPrenotazioni, Top(box[0]), 1848, Height(box[0]));
        const double riga = sotto + kAltezzaBasso + kMargine;
        DisponeOrologio(kMargine, riga, true);
        Piazza(m_chkLampo, 5100, riga, 1200, 360);
        Piazza(m_chkPelin[0], 6360, riga, 3180, 360);
    }
    DisponeDibattito(!grande);

    // The vote lists cover the debate: one over its upper half, one over
    // its lower half.
    const double meta = std::floor((Height(box[1]) - kMargine) / 2);
    Piazza(box[4], Left(box[1]) + 120, Top(box[1]), Width(box[1]) - 240, meta);
    Piazza(box[5], Left(box[1]) + 120, Top(box[1]) + meta + kMargine, Width(box[1]) - 240, meta);
    for (auto [lista, cornice] : {std::pair{m_lstVotanti, box[4]}, {m_lstAssenti, box[5]}})
        Piazza(lista, 120, 240, Width(cornice) - 240, Height(cornice) - 300);

    // The acts tree, laws mode on the large layout: fitted to the screen.
    if (grande && iTipoAssemblea == 4) {
        QTreeWidget* t = m_alberoVista;
        SetWidth(t, larghezza - Left(t) - 192);
        SetHeight(t, altezza - Height(m_boxCreaAtti) - 720 - Top(t));
        SetTop(m_boxCreaAtti, Top(t) + Height(t) + 120);
        SetLeft(m_boxCreaAtti, Left(t));
        const double d = Width(t) - Width(m_boxCreaAtti);
        if (d > 0) {
            const double piu = std::min(d, Width(m_boxCreaAtti));
            SetWidth(m_boxCreaAtti, Width(m_boxCreaAtti) + piu);
            SetWidth(m_cmbTipoAtto, Width(m_cmbTipoAtto) + piu);
        }
    } else {
        // The new-act panel, when F8 shows it, under the bookings.
        Piazza(m_boxCreaAtti, Left(box[6]), Top(box[6]) + Height(box[6]) + kMargine, Width(m_boxCreaAtti),
               Height(m_boxCreaAtti));
    }
    m_alberoVista->setVisible(grande && iTipoAssemblea == 4);
    m_boxCreaAtti->hide();

    // Agenda area by assembly kind.
    if (iTipoAssemblea != 4) {
        SetWidth(m_cmbArgo[0], 1692);
        m_lblArgo[1]->setText(QStringLiteral("Emend.:"));
        Piazza(m_lblArgo[2], 2580, 270, 420, 270);
        Piazza(m_cmbArgo[1], 3000, 240, 1692, Height(m_cmbArgo[1]));
        m_cmbArgo[1]->setEnabled(true);
        Piazza(m_cmbArgo[3], 3000, 960, 1692, Height(m_cmbArgo[3]));
        m_cmbArgo[3]->Clear();
        for (const char* s : {"Emendamento", "Risoluzione", "Ordine del Giorno", "Osservazione", "Mozione Sospensiva"})
            m_cmbArgo[3]->AddItem(QString::fromLatin1(s));
        m_getDescEme->hide();
        m_cmbArgo[3]->hide();
        m_lblArgo[3]->hide();
        m_lblArgo[0]->show();
        m_cmbArgo[2]->show();
        m_cmdArgo[1]->show();
        m_chkImmEsec->show();
        m_cmdServizio[0]->setToolTip(QStringLiteral("Aggiunge Nuovi OdG"));
    } else {
        SetWidth(m_cmbArgo[0], 3852);
        m_lblArgo[1]->setText(QStringLiteral("Tipo:"));
        // "Arg.:" is hidden: "OdG:" names the item combo in its place.
        Piazza(m_lblArgo[2], 120, 270, kLarghezzaDidascalia, 270);
        Piazza(m_cmbArgo[1], 840, 600, 2400, Height(m_cmbArgo[1]));
        m_cmbArgo[1]->setEnabled(false);
        Piazza(m_cmbArgo[3], 3492, 600, 1200, Height(m_cmbArgo[3]));
        m_cmbArgo[3]->Clear();
        for (const QString& s : cStatiArgomento) m_cmbArgo[3]->AddItem(s);
        m_cmbArgo[3]->show();
        m_lblArgo[0]->hide();
        m_cmbArgo[2]->hide();
        m_cmdArgo[1]->hide();
        m_chkImmEsec->hide();
        m_getDescEme->hide();
        m_lblArgo[3]->hide();
        m_cmdServizio[0]->setToolTip(QStringLiteral("Aggiunge Nuovi ATTI (+Ctrl per eliminare)"));
    }

    // Act types, up to the first empty name.
    m_cmbArgo[1]->Clear();
    for (size_t k = 1; k < cNomiAtti.size() && !cNomiAtti[k].isEmpty(); ++k) m_cmbArgo[1]->AddItem(cNomiAtti[k]);

    // Room for the entries of the fixed lists: the act types, the kinds of
    // sub-item and the item's status each read whole.
    if (iTipoAssemblea != 4) {
        // The act type right of the item, as wide as its longest name.
        const double tipo = std::clamp(LarghezzaVoci(m_cmbArgo[1], m_twX), 1692.0, 2400.0);
        const double sinistra = 4692 - tipo;
        Piazza(m_cmbArgo[1], sinistra, 240, tipo, Height(m_cmbArgo[1]));
        Piazza(m_lblArgo[2], sinistra - 420, 270, 420, 270);
        SetWidth(m_cmbArgo[0], sinistra - 468 - 840);
        Piazza(m_cmdArgo[0], 120, 960, 960, 360);
        Piazza(m_getTesto[0], 1200, 960, 3492, 852);
        // The pending sub-items take their row up to "Emend." at its end.
        Piazza(m_cmdArgo[1], 3972, 600, 720, kAltezzaRiga);
        SetWidth(m_cmbArgo[2], 3972 - 48 - 840);
        // A sub-item being entered: its description on the row of the
        // note, which it replaces, and its kind right of "Im. Es." below.
        Piazza(m_lblArgo[3], 120, 990, kLarghezzaDidascalia, 270);
        Piazza(m_getDescEme, 840, 960, 3852, kAltezzaRiga);
        const double genere = std::clamp(LarghezzaVoci(m_cmbArgo[3], m_twX), 1692.0, 3492.0);
        Piazza(m_cmbArgo[3], 1200, 1410, genere, Height(m_cmbArgo[3]));
    } else {
        // The act type takes its row; the status opens the row of the
        // note, with "Nota" under it and the act's text on their right.
        Piazza(m_cmbArgo[1], 840, 600, 3852, Height(m_cmbArgo[1]));
        const double stato = std::clamp(LarghezzaVoci(m_cmbArgo[3], m_twX), 1200.0, 2400.0);
        Piazza(m_cmbArgo[3], 120, 960, stato, Height(m_cmbArgo[3]));
        Piazza(m_cmdArgo[0], 120, 1380, 960, 360);
        Piazza(m_getTesto[0], 180 + stato, 960, 4512 - stato, 852);
    }
    m_getTesto[0]->show();

    m_cmbTipoVoto->Clear();
    for (const QString& nome : cNomiVoti)
        if (!nome.isEmpty()) m_cmbTipoVoto->AddItem(nome);

    m_cmbTipoQuorum->Clear();
    if (iTipoAssemblea == 4) {
        for (const char* s : {"Nessuno", "1/2+1 Consiglio", "2/3 Consiglio", "2/3 Votanti"})
            m_cmbTipoQuorum->AddItem(QString::fromLatin1(s));
    } else {
        m_cmbTipoQuorum->AddItem(QStringLiteral("Automatico"));
    }

    Piazza(m_getTesto[1], 120, 240, 4332, 1572);
    m_getTesto[1]->hide();

    // Booked-speakers panel.
    if (iPrenotazioni < 1) {
        box[6]->hide();
        m_cmdParola[2]->hide();
        Piazza(m_lstParola, Left(m_lstParola), 720, Width(m_lstParola), 1776);
    } else {
        // The console opens maximised: its width is the monitor's.
        const double larghezzaConsole = larghezza > 0 ? larghezza : width() * m_twX;
        SetTop(box[6], Top(box[0]));
        if (larghezzaConsole <= 9600) {
            SetWidth(box[6], 1452);
            SetWidth(m_lstPrenotati, 1212);
            SetLeft(box[6], Left(box[0]) + 6120);
        } else {
            SetWidth(box[6], 1920);
            SetWidth(m_lstPrenotati, 1680);
            SetLeft(box[6], Left(box[0]) + Width(box[0]) + 120);
        }
        SetHeight(box[6], 2760);
        SetHeight(m_lstPrenotati, Height(box[6]) - 240);
        box[6]->show();
        box[6]->raise();
        m_cmdParola[2]->show();
        m_cmdParola[2]->setText(QStringLiteral("Prenotazioni OFF"));
        Piazza(m_lstParola, Left(m_lstParola), 960, Width(m_lstParola), 1392);
    }
}

// The clock and the three sitting buttons: a row (small layout) or a
// column (large layout) from left, top.
void frmCons::DisponeOrologio(double left, double top, bool inRiga)
{
    if (inRiga) {
        Piazza(m_txtOBX, left, top, 1080, 360);
        static const double dopo[3] = {1140, 2220, 3300};
        static const double largo[3] = {1020, 1020, 1680};
        for (int i = 0; i < 3; ++i) Piazza(m_cmdConsiglio[size_t(i)], left + dopo[i], top, largo[i], 360);
    } else {
        Piazza(m_txtOBX, left, top, 1980, 360);
        for (int i = 0; i < 3; ++i) Piazza(m_cmdConsiglio[size_t(i)], left, top + 420 + 480 * i, 1980, 420);
    }
}

// The contents of the debate frame: the speaker's box and the speakers
// list on the left with the buttons and the two time settings beside them
// (large layout), or everything one under the other (the narrow column of
// the small layout).  The list's top and height are the bookings' (loading).
void frmCons::DisponeDibattito(bool stretta)
{
    if (stretta) {
        Piazza(m_getParola, 120, 240, 1608, kAltezzaRiga);
        Piazza(m_lstParola, 120, 720, 1608, 1776);
        for (int i = 0; i < 3; ++i) Piazza(m_cmdParola[size_t(i)], 120, 2580 + 420 * i, 1608, 360);
    } else {
        Piazza(m_getParola, 120, 240, 2220, kAltezzaRiga);
        Piazza(m_lstParola, 120, 720, 2220, 1776);
        for (int i = 0; i < 3; ++i) Piazza(m_cmdParola[size_t(i)], 2400, 240 + 420 * i, 1440, 360);
    }
    // The speaking minutes, then the length of the vote countdown.
    const double x = stretta ? 120 : 2400;
    for (int k = 0; k < 2; ++k) {
        const double y = (stretta ? 3840 : 1500) + 420 * k;
        Piazza(m_lblTempo[size_t(k)], x, y + 30, 540, 300);
        Piazza(m_cmdTempo[size_t(2 * k)], x + 600, y, 390, 360);
        Piazza(m_cmdTempo[size_t(2 * k + 1)], x + 1050, y, 390, 360);
    }
}

}  // namespace obx
