/*
 * Runs the "Verifica Votatori" window's three diagnostics of the radio central over the
 * voting-unit link: reset or stop, a call to each of the eight antennas, and a survey of the
 * keypads. Each button click goes through cmdTest_Click to Lavoro, which claims the port through
 * xRilievoRadio and gives it back through Tiene once the survey state is settled. While a survey
 * runs, croAsta polls the line and AnalizzaRilievo folds the frames into cMappaRilievo, two bytes
 * per unit. A reset or close ends the survey; ScriveRapporto then turns the map into LogInfo.txt
 * and RapportoEApertura shows it.
 */
#include "links/frmTavelix.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "links/ComSeriali.h"
#include "links/Votatori.h"
#include "platform/Documenti.h"
#include "platform/Schermo.h"
#include "platform/Testo.h"
#include "shell/Globali.h"

namespace obx {

namespace {

// Colours are blue-green-red values, so 0xFF is red and 0xFF00 is green.
constexpr int32_t kRosso = 0xFF;
constexpr int32_t kGiallo = 0xFFFF;
constexpr int32_t kVerde = 0xFF00;
constexpr int32_t kVerdeScuro = 0x7E00;

// Unit numbers are built from three nibbles in a frame, so they run from 0 to 4095.
constexpr int kUnita = 4096;
// Volts per step of a keypad's battery code: code 140 gives 6.19 V, above the low-battery limit
// below.
constexpr double kVoltPerCodice = 0.0441977;
// A battery under this many volts counts as low; code 138 gives 6.0993 V, which shows as 6.10 but
// still counts as low.
constexpr double kBatteriaScarica = 6.1;

// Blue-green-red value as a style-sheet colour.
QString Css(int32_t bgr)
{
    // Reverses the byte order into "#rrggbb": 0x7E00 becomes "#007e00" and 0xFF becomes "#ff0000".
    return QStringLiteral("#%1%2%3")
        .arg(bgr & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((bgr >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// One byte as one character, following the link's convention for the 7777.
QString Byte(int b) { return QString(QChar(b)); }

// Right-aligns to five places for the report's columns; longer text is not cut.
QString Destra5(const QString& s) { return s.rightJustified(5, u' '); }

// Volts with two decimals, rounded half away from zero ("##0.00").
QString Volt(double v) { return QString::number(std::round(v * 100.0) / 100.0, 'f', 2); }

}  // namespace

frmTavelix::frmTavelix(QWidget* parent) : QDialog(parent)
{
    // TieneNelloSchermo is called on the window before it is laid out.
    TieneNelloSchermo(this);
    setWindowTitle(QStringLiteral("Verifica Votatori"));
    setModal(true);

    boxSlave = new QGroupBox(QStringLiteral("Antenne"), this);
    auto* righeAntenne = new QHBoxLayout(boxSlave);
    for (int k = 0; k < 8; ++k) {
        txtSlave[size_t(k)] = new QLabel(QString::number(k + 1), boxSlave);
        txtSlave[size_t(k)]->setAlignment(Qt::AlignCenter);
        txtSlave[size_t(k)]->setMinimumSize(28, 28);
        txtSlave[size_t(k)]->setFrameShape(QFrame::Panel);
        txtSlave[size_t(k)]->setFrameShadow(QFrame::Sunken);
        righeAntenne->addWidget(txtSlave[size_t(k)]);
    }
    static const char* didascalie[] = {"Reset", "Antenne", "Batterie"};
    auto* bottoni = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        cmdTest[size_t(i)] = new QPushButton(QString::fromLatin1(didascalie[i]), this);
        // Each button passes its own index, so one handler serves all three.
        connect(cmdTest[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdTest_Click(i); });
        bottoni->addWidget(cmdTest[size_t(i)]);
    }
    txtInfo = new QLabel(this);
    txtInfo->setAlignment(Qt::AlignCenter);
    txtInfo->setMinimumHeight(48);
    txtInfo->setWordWrap(true);
    txtInfo->setAutoFillBackground(true);

    auto* l = new QVBoxLayout(this);
    l->addWidget(boxSlave);
    l->addLayout(bottoni);
    l->addWidget(txtInfo);

    // The window opens with every antenna red and an empty yellow-on-black message.
    TutteRosse();
    Info(QString(), kGiallo);
    // Two bytes per unit: the even one is the mask of antennas that heard it, the odd one is its
    // battery code, where 0 means not heard.
    cMappaRilievo = QByteArray(2 * kUnita, '\0');
    // The timer repeats, but each tick stops it until that poll is done.
    croAsta.setInterval(50);
    croAsta.setSingleShot(false);
    connect(&croAsta, &QTimer::timeout, this, [this] { croAsta_Timer(); });
}

frmTavelix::~frmTavelix()
{
    croAsta.stop();
    if (iStatoRilievo == 1) {
        // Gone without a stop (its owner was destroyed): the central is told
        // to stop and the port given back, without asking anybody.
        iStatoRilievo = 0;
        // The stop byte goes straight to the port, without the link's send routine.
        if (oComTLV.PortOpen()) {
            oComTLV.Output(Byte(0xAA));
            oComTLV.SetPortOpen(false);
        }
    }
    // The port is given back to the console whatever state the window was in.
    xRilievoRadio = false;
}

void frmTavelix::Antenna(int k, int32_t colore)
{
    m_coloreAntenna[size_t(k)] = colore;
    txtSlave[size_t(k)]->setStyleSheet(QStringLiteral("background-color: %1; color: black;").arg(Css(colore)));
}

void frmTavelix::TutteRosse()
{
    for (int k = 0; k < 8; ++k) Antenna(k, kRosso);
}

void frmTavelix::Info(const QString& testo, int32_t colore)
{
    m_coloreInfo = colore;
    txtInfo->setStyleSheet(QStringLiteral("background-color: black; color: %1;").arg(Css(colore)));
    txtInfo->setText(testo);
}

void frmTavelix::Esito(const QString& testo, bool ok) { Info(testo, ok ? kVerdeScuro : kRosso); }

// Any work other than a running survey releases the port when it ends.
void frmTavelix::Tiene() { xRilievoRadio = (iStatoRilievo == 1); }

QString frmTavelix::FileRapporto()
{
    // Without an archive folder the report goes to the system's temporary folder.
    const QString cartella = cCartella.isEmpty() ? QDir::tempPath() + u'/' : cCartella;
    return cartella + QStringLiteral("LogInfo.txt");
}

void frmTavelix::FineRilievo()
{
    croAsta.stop();
    iStatoRilievo = 0;
    // A poll still waiting on the line sees the generation change and drops its bytes.
    ++m_generazione;
    cmdTest[0]->setText(QStringLiteral("Reset"));
    cmdTest[1]->setEnabled(true);
}

void frmTavelix::cmdTest_Click(int Index)
{
    // A button's work turns the event loop (the link's waits): a click that
    // comes meanwhile, on any of the three, would run its own work on the
    // same line and give the line back under the first.  It is let go.
    if (m_lavoroInCorso) return;
    m_lavoroInCorso = true;
    Lavoro(Index);
    m_lavoroInCorso = false;
}

void frmTavelix::Lavoro(int Index)
{
    // Unless this window holds the line already (a survey running, a
    // button's work under way), an open line is the console's and a vote in
    // hand owns the central: neither is closed, flushed or read from here.
    if (!xRilievoRadio && RifiutaLineaInUso()) return;
    // The port is held for the whole button's work: between the steps the
    // event loop turns and the console's timer may tick.
    xRilievoRadio = true;
    const QString apertura = QStringLiteral("Apertura COM") + QString::number(iPortaTLV) + QStringLiteral(" Fallita");

    if (Index == 0) {
        // The survey state is read before anything changes it, so a reset also knows whether it is
        // stopping a survey.
        const bool rilievo = (iStatoRilievo == 1);
        TutteRosse();
        // A port already open, which is the survey's, is reused; otherwise it is opened without
        // starting a keypad trace.
        if (!oComTLV.PortOpen() && !ApreComVotatori(iPortaTLV, true)) {
            QString nota;
            if (rilievo) {
                int n = 0;
                FineRilievo();
                // Even when the port cannot be opened, what the survey heard so far is reported.
                nota = RapportoEApertura(n);
            }
            Esito(apertura + nota, false);
            Tiene();
            return;
        }
        if (!TrasmetteVotatori(Byte(0xAA), 0, QString())) {
            // The survey is over all the same: what was heard goes into the
            // report, and the close below sends the stop once more.
            QString nota;
            if (rilievo) {
                int n = 0;
                FineRilievo();
                nota = RapportoEApertura(n);
            }
            ChiudeComVotatori(0);
            Esito(QStringLiteral("Trasmissione Fallita (0xAA)") + nota, false);
            Tiene();
            return;
        }
        bool ok = true;
        QString msg;
        if (rilievo) {
            FineRilievo();
            int trovati = 0;
            const QString nota = RapportoEApertura(trovati);
            if (trovati > 0) {
                msg = QStringLiteral("Trovati ") + QString::number(trovati) + QStringLiteral(" Votatori");
            } else {
                msg = QStringLiteral("Nessun Votatore");
                ok = false;
            }
            msg += nota;
        } else {
            msg = QStringLiteral("Comando Eseguito");
        }
        // Reset always leaves the window out of survey state before the port is closed.
        iStatoRilievo = 0;
        ChiudeComVotatori(0);
        Esito(msg, ok);
        Tiene();
        return;
    }

    if (Index == 1) {
        TutteRosse();
        Info(QStringLiteral("Prego Attendere..."), kGiallo);
        // Reset and survey are greyed out for the scan, which turns the event loop at every call.
        cmdTest[0]->setEnabled(false);
        cmdTest[2]->setEnabled(false);
        bool ok = false;
        QString msg;
        if (!ApreComVotatori(iPortaTLV, true)) {
            msg = apertura;
        } else {
            int trovate = 0;
            bool fallita = false;
            for (int k = 1; k <= 8; ++k) {
                Antenna(k - 1, kGiallo);
                // A byte left over is no answer of this antenna.
                oComTLV.SvuotaIngresso();
                // Each antenna k is called with byte 0x11 times k, for example 0x33 for antenna 3;
                // the failure message spells the same byte.
                if (!TrasmetteVotatori(Byte(0x11 * k), 0, QString())) {
                    msg = QStringLiteral("Trasmissione Fallita (0x%1%1)").arg(k);
                    ok = false;
                    fallita = true;
                    Antenna(k - 1, kRosso);
                    break;
                }
                // One byte back within one second counts as the antenna answering.
                if (RiceveVotatori(1, 1).size() == 1) {
                    Antenna(k - 1, kVerde);
                    // The scan counts as a success when at least one antenna answered.
                    ok = true;
                    ++trovate;
                } else {
                    Antenna(k - 1, kRosso);
                }
            }
            ChiudeComVotatori(0);
            // After a failed send the failure message is kept in place of the count.
            if (!fallita)
                msg = trovate == 0 ? QStringLiteral("Nessuna Antenna")
                                   : QStringLiteral("Trovate") + Str(trovate) + QStringLiteral(" Antenne");
        }
        Esito(msg, ok);
        cmdTest[0]->setEnabled(true);
        cmdTest[2]->setEnabled(true);
        Tiene();
        return;
    }

    if (Index == 2) {
        cmdTest[1]->setEnabled(false);
        // A survey already running is replaced by the new one.
        croAsta.stop();
        iStatoRilievo = 0;
        ++m_generazione;
        // The port is held from here on; nonParte releases it again through Tiene, because the
        // state is then 0.
        xRilievoRadio = true;
        auto nonParte = [&](const QString& msg) {
            FineRilievo();
            Esito(msg, false);
            Tiene();
        };
        if (!ApreComVotatori(iPortaTLV, true)) return nonParte(apertura);
        if (!TrasmetteVotatori(Byte(0xAA), 0, QString())) {
            // At this point only the stop byte was attempted, so the port is closed without the
            // closing handshake.
            oComTLV.SetPortOpen(false);
            return nonParte(QStringLiteral("Trasmissione Fallita (0xAA)"));
        }
        // The central is stopped and given half a second before the map is cleared and byte EE is
        // sent, which is what puts the window into survey state.
        Attende(0.5);
        cMappaRilievo = QByteArray(2 * kUnita, '\0');
        lRicevuti = 0;
        if (!TrasmetteVotatori(Byte(0xEE), 0, QString())) {
            // Left stopped and the port given back.
            ChiudeComVotatori(0);
            return nonParte(QStringLiteral("Trasmissione Fallita (0xEE)"));
        }
        // Any partial frame from an earlier survey is dropped.
        cResiduoRilievo.clear();
        croAsta.setInterval(50);
        iStatoRilievo = 1;
        // A new generation also marks the start, so no earlier poll can add to this map.
        ++m_generazione;
        croAsta.start();
        cmdTest[0]->setText(QStringLiteral("Stop"));
        Esito(QStringLiteral("Premere i tasti C e ON"), true);
        Tiene();
        return;
    }
}

void frmTavelix::croAsta_Timer()
{
    // The timer stays stopped during the two-second read, whose waits turn the event loop, so no
    // second poll can start inside this one.
    croAsta.stop();
    if (iStatoRilievo != 1) return;
    const int generazione = m_generazione;
    // The leftover of the previous poll is taken before the wait, so the bytes read are joined to
    // the partial frame they continue.
    const QString residuo = cResiduoRilievo;
    QPointer<frmTavelix> vivo(this);
    const QString letto = RiceveVotatori(0, 2);
    // The window may be destroyed while the event loop turns during the read.
    if (!vivo) return;
    // Stopped or started anew during the wait: these bytes are not this
    // survey's any more.
    if (generazione != m_generazione) return;
    AnalizzaRilievo(residuo + letto);
    // Restarts only while the survey is still running after the bytes are parsed.
    if (iStatoRilievo == 1) croAsta.start();
}

void frmTavelix::AnalizzaRilievo(const QString& buffer)
{
    // The public map is rebuilt at its full size if it has been changed, so the unit indexing
    // below stays within bounds.
    if (cMappaRilievo.size() != 2 * kUnita) cMappaRilievo = QByteArray(2 * kUnita, '\0');
    const qsizetype n = buffer.size();
    cResiduoRilievo.clear();
    for (qsizetype i = 0; i < n; ++i) {
        const int b0 = buffer.at(i).unicode() & 0xFF;
        // A frame starts at a byte of F0 or above; its low nibble is the antenna, and other bytes
        // are skipped.
        if (b0 < 0xF0) continue;
        // A start with fewer than five bytes after it is kept whole for the next poll, and parsing
        // stops there.
        if (n - i - 1 < 5) {
            cResiduoRilievo = buffer.mid(i);
            break;
        }
        // Only the low nibble of each following byte counts. For F3 01 02 00 0C 08, antenna 3
        // heard unit 1+32=33 with code 12+128=140.
        auto b = [&](int j) { return int(buffer.at(i + j).unicode() & 15); };
        const int u = b(1) + 16 * b(2) + 256 * b(3);
        const int codice = b(4) + 16 * b(5);
        // The count goes up when the unit's code slot is still zero.
        if (cMappaRilievo.at(2 * u + 1) == 0) {
            ++lRicevuti;
            txtInfo->setText(QStringLiteral("Ricevuti") + Str(lRicevuti));
        }
        // The latest code replaces the earlier one, while the antenna bits add up across frames.
        cMappaRilievo[2 * u + 1] = char(codice);
        const int antenna = b0 & 15;
        // Antenna nibbles 0 and 9 to 15 set no bit.
        if (antenna >= 1 && antenna <= 8)
            cMappaRilievo[2 * u] = char((static_cast<unsigned char>(cMappaRilievo.at(2 * u))) | (1 << (antenna - 1)));
    }
}

bool frmTavelix::ScriveRapporto(int& trovati, int& nonRicevuti, int& scarichi)
{
    trovati = nonRicevuti = scarichi = 0;
    QStringList righe;
    righe << QStringLiteral("TLV      Volt     Antenne") << QStringLiteral("-----    -----    --------------------");
    for (int u = 0; u < kUnita; ++u) {
        // Only units in the configured range iPrimoTLV to iUltimoTLV are listed or counted.
        if (u < iPrimoTLV || u > iUltimoTLV) continue;
        const int codice = static_cast<unsigned char>(cMappaRilievo.at(2 * u + 1));
        const QString numero = Destra5(QString::number(u));
        // Code 0 is read as "not heard", so such a unit is listed as NON TROVATO.
        if (codice != 0) {
            const double volt = codice * kVoltPerCodice;
            QString r = numero + QStringLiteral("    ") + Destra5(Volt(volt)) + QStringLiteral("   ");
            const int maschera = static_cast<unsigned char>(cMappaRilievo.at(2 * u));
            for (int k = 1; k <= 8; ++k)
                if (maschera & (1 << (k - 1))) r += u' ' + QString::number(k);
            righe << r;
            ++trovati;
            if (volt < kBatteriaScarica) ++scarichi;
        } else {
            righe << numero + QStringLiteral("    ") + QString(9, u' ') + QStringLiteral("NON TROVATO");
            ++nonRicevuti;
        }
    }
    righe << QString() << QString();
    righe << Destra5(QString::number(trovati)) + QStringLiteral(" Votatori trovati");
    righe << Destra5(QString::number(nonRicevuti)) + QStringLiteral(" Votatori non ricevuti");
    righe << QString(15, u'-');
    righe << Destra5(QString::number(scarichi)) + QStringLiteral(" Votatori con batteria scarica");

    QFile f(FileRapporto());
    // Truncate replaces the report of an earlier survey.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    for (const QString& r : righe) {
        // Each line is written in Windows-1252 and ended with CR LF.
        f.write(ToCp1252(r));
        f.write("\r\n");
    }
    // A failed write shows up only here, as the file's error state.
    return f.error() == QFileDevice::NoError;
}

// Writes and opens the report; the text to add to the outcome message when
// it could not be written or shown.
QString frmTavelix::RapportoEApertura(int& trovati)
{
    int nonRicevuti = 0, scarichi = 0;
    const QString percorso = FileRapporto();
    if (!ScriveRapporto(trovati, nonRicevuti, scarichi))
        return QStringLiteral("\nImpossibile scrivere ") + QDir::toNativeSeparators(percorso);
    if (!MostraDocumento(percorso, QStringLiteral("il rapporto dei votatori")))
        return QStringLiteral("\nRapporto in ") + QDir::toNativeSeparators(percorso);
    return QString();
}

void frmTavelix::closeEvent(QCloseEvent* e)
{
    // Closing the window ends a survey as its Stop button does.
    if (iStatoRilievo == 1) cmdTest_Click(0);
    QDialog::closeEvent(e);
}

void frmTavelix::reject()
{
    // Escape and the dialog's own cancel come through here, and they stop a survey in the same
    // way.
    if (iStatoRilievo == 1) cmdTest_Click(0);
    QDialog::reject();
}

}  // namespace obx
