// One press on a control of the console is one action: the press reaches
// the control as it would on its own (a list selects the row under the
// pointer), then the console's handler, once.  Real presses, synthesised on
// every control the console watches, on the console with the sitting open;
// each handler's runs are counted by what they leave: the seat dialogs'
// showings (each answered as the case says), the prompts (scripted once: a
// second one is unexpected and fails the test), the events logged and the
// state on screen.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <ostream>

#include "board/frmVideo.h"
#include "links/frmLED.h"
#include "seat-actions/BancoPosti.h"

namespace obx::test {
namespace {

// Answers every showing of the dialog T with option `opzione` (-1
// cancels) and counts the showings; the captions are kept in order.
template <class T>
class RispostaContata {
public:
    explicit RispostaContata(int opzione)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this, opzione] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<T*>(w);
                if (!d || !d->isVisible()) continue;
                ++volte;
                titoli << d->windowTitle();
                if (opzione < 0) {
                    d->cmdTasti(1)->click();
                } else {
                    EXPECT_TRUE(d->optTasto(opzione)->isEnabled()) << "option " << opzione;
                    d->optTasto(opzione)->setChecked(true);
                    d->cmdTasti(0)->click();
                }
            }
        });
        m_timer.start();
    }
    int volte = 0;
    QStringList titoli;

private:
    QTimer m_timer;
};

enum class Controllo { Seggio, Ospiti, Parola, Titolo, SecondoTitolo, Orologio };

struct Caso {
    const char* nome;
    Controllo dove;
    Qt::MouseButton pulsante;
    Qt::KeyboardModifiers tasti;
    bool seduta = true;            // the sitting is open
    int rigaScelta = -1;           // guests list: the row selected before the press
    int rigaPremuta = 0;           // guests list: the row pressed
    int opzione = -1;              // the option chosen in each showing of the seat or guest dialog
    int dialoghi = 0;              // showings of that dialog the press must give
    const char* prompt = nullptr;  // the one prompt the press must give (a fragment)
    const char* eventi = "";       // the letters logged after the opening
    std::function<void(frmCons*)> verifica;
};

void PrintTo(const Caso& c, std::ostream* os) { *os << c.nome; }

constexpr int kSeggio = 3;  // Anna Verdi, label 3

QString Ospite(frmCons* f, int riga) { return f->lstParola()->List(riga); }

const Caso kCasi[] = {
    {"SeatPlainClickEntersOnce", Controllo::Seggio, Qt::LeftButton, Qt::NoModifier, true, -1, 0, -1, 0, nullptr, "E",
     [](frmCons*) { EXPECT_EQ(aPosti[kSeggio].iStato & kPresente, kPresente); }},
    {"SeatShiftCtrlClickEntersOnce", Controllo::Seggio, Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, true,
     -1, 0, -1, 0, nullptr, "E", [](frmCons*) { EXPECT_EQ(aPosti[kSeggio].iStato & kPresente, kPresente); }},
    // Option 3 "Nomina Scrutatore" on a member present.
    {"SeatCtrlClickOpensTheSeatDialogOnce", Controllo::Seggio, Qt::LeftButton, Qt::ControlModifier, true, -1, 0, 2, 1,
     nullptr, "O", [](frmCons*) { EXPECT_EQ(aPosti[kSeggio].iStato & kScrutatore, kScrutatore); }},
    {"SeatCtrlRightClickShowsTheInformationOnce", Controllo::Seggio, Qt::RightButton, Qt::ControlModifier, true, -1, 0,
     -1, 0, "TLV = 3", ""},
    // "Cancellazione dalla Lista": the entry pressed goes, the other stays.
    {"GuestCtrlClickOnAnEntryNotYetSelected", Controllo::Ospiti, Qt::LeftButton, Qt::ControlModifier, true, -1, 1, 1, 1,
     nullptr, "",
     [](frmCons* f) {
         ASSERT_EQ(f->lstParola()->ListCount(), 1);
         EXPECT_EQ(Ospite(f, 0), aOspiti[1].cNomeAN);
     }},
    // "Sostituzione Consigliere": the guest pressed is the one picked, and
    // the dialog does not come back for the next one in the list.
    {"GuestCtrlClickOnTheSelectedEntry", Controllo::Ospiti, Qt::LeftButton, Qt::ControlModifier, true, 0, 0, 2, 1,
     nullptr, "",
     [](frmCons* f) {
         EXPECT_EQ(iScelta, 1);
         ASSERT_EQ(f->lstParola()->ListCount(), 1);
         EXPECT_EQ(Ospite(f, 0), aOspiti[2].cNomeAN);
         EXPECT_EQ(f->getParola()->text(), aOspiti[1].cNomeAN);
     }},
    // The dialog cancelled: the entry pressed is still the one selected.
    {"GuestCtrlClickOnTheSelectedEntryKeepsItSelected", Controllo::Ospiti, Qt::LeftButton, Qt::ControlModifier, true, 0,
     0, -1, 1, nullptr, "",
     [](frmCons* f) {
         ASSERT_EQ(f->lstParola()->ListCount(), 2);
         EXPECT_EQ(f->lstParola()->ListIndex(), 0);
         EXPECT_TRUE(f->lstParola()->item(0)->isSelected());
     }},
    {"GuestPlainClickOnlySelects", Controllo::Ospiti, Qt::LeftButton, Qt::NoModifier, true, -1, 1, -1, 0, nullptr, "",
     [](frmCons* f) {
         EXPECT_EQ(f->lstParola()->ListIndex(), 1);
         EXPECT_EQ(f->lstParola()->ListCount(), 2);
     }},
    {"FreeTextCtrlPressGivesTheFloorOnce", Controllo::Parola, Qt::LeftButton, Qt::ControlModifier, true, -1, 0, -1, 0,
     nullptr, "D",
     [](frmCons* f) {
         EXPECT_TRUE(f->cmdParola(0)->isEnabled());
         EXPECT_EQ(cOratore, QStringLiteral("Sindaco Ospite"));
     }},
    {"FreeTextPlainPressDoesNothing", Controllo::Parola, Qt::LeftButton, Qt::NoModifier, true, -1, 0, -1, 0, nullptr,
     "", [](frmCons* f) { EXPECT_FALSE(f->cmdParola(0)->isEnabled()); }},
    // Before the sitting opens the debate is disabled: its box takes no
    // press, and no speech starts from it.
    {"FreeTextCtrlPressBeforeTheSittingDoesNothing", Controllo::Parola, Qt::LeftButton, Qt::ControlModifier, false, -1,
     0, -1, 0, nullptr, "", [](frmCons* f) { EXPECT_FALSE(f->cmdParola(0)->isEnabled()); }},
    {"TitleCtrlClickShowsTheSecondTitle", Controllo::Titolo, Qt::LeftButton, Qt::ControlModifier, true, -1, 0, -1, 0,
     nullptr, "", [](frmCons* f) { EXPECT_TRUE(f->getTesto(1)->isVisibleTo(f)); }},
    {"TitlePlainClickLeavesTheSecondTitleHidden", Controllo::Titolo, Qt::LeftButton, Qt::NoModifier, true, -1, 0, -1, 0,
     nullptr, "", [](frmCons* f) { EXPECT_FALSE(f->getTesto(1)->isVisibleTo(f)); }},
    {"SecondTitleCtrlClickHidesIt", Controllo::SecondoTitolo, Qt::LeftButton, Qt::ControlModifier, true, -1, 0, -1, 0,
     nullptr, "", [](frmCons* f) { EXPECT_FALSE(f->getTesto(1)->isVisibleTo(f)); }},
    {"ClockClickShowsTheBoard", Controllo::Orologio, Qt::LeftButton, Qt::NoModifier, true, -1, 0, -1, 0, nullptr, "",
     [](frmCons*) {
         ASSERT_NE(frmVideoCaricato(), nullptr);
         EXPECT_TRUE(frmVideoCaricato()->isVisible());
     }},
    {"ClockCtrlClickShowsTheLedPreview", Controllo::Orologio, Qt::LeftButton, Qt::ControlModifier, true, -1, 0, -1, 0,
     nullptr, "",
     [](frmCons*) {
         ASSERT_NE(frmLEDCaricato(), nullptr);
         EXPECT_TRUE(frmLEDCaricato()->isVisible());
     }},
};

class UnaPressione : public BancoPosti, public ::testing::WithParamInterface<Caso> {
protected:
    void TearDown() override
    {
        if (frmLEDCaricato()) ScaricaFrmLED();
        BancoPosti::TearDown();
    }
};

TEST_P(UnaPressione, RunsItsHandlerOnce)
{
    const Caso& c = GetParam();
    frmCons* f = c.seduta ? ApreConSeduta() : Apre();
    ASSERT_NE(f, nullptr);
    // The console fills the guests list at loading: both guests, in order.
    ASSERT_EQ(f->lstParola()->ListCount(), 2);
    ASSERT_EQ(Ospite(f, 0), aOspiti[1].cNomeAN);
    ASSERT_EQ(Ospite(f, 1), aOspiti[2].cNomeAN);
    f->lstParola()->SetListIndex(c.rigaScelta);
    const bool ctrl = c.tasti.testFlag(Qt::ControlModifier);
    // What the handlers ask of the keyboard agrees with the press.
    servizi->keys.ctrl = ctrl;

    QWidget* bersaglio = nullptr;
    QPoint punto;
    switch (c.dove) {
    case Controllo::Seggio:
        // A member present for the seat dialog's options, absent for entry.
        if (c.dialoghi > 0) Presenti({kSeggio});
        bersaglio = f->txtAnag(aPosti[kSeggio].iPulsanteAN);
        break;
    case Controllo::Ospiti: {
        ElencoLista* l = f->lstParola();
        bersaglio = l->viewport();
        punto = l->visualItemRect(l->item(c.rigaPremuta)).center();
        break;
    }
    case Controllo::Parola:
        f->getParola()->setText(QStringLiteral("Sindaco Ospite"));
        bersaglio = f->getParola();
        break;
    case Controllo::Titolo: bersaglio = f->getTesto(0)->viewport(); break;
    case Controllo::SecondoTitolo:
        f->getTesto(1)->show();
        bersaglio = f->getTesto(1)->viewport();
        break;
    case Controllo::Orologio: bersaglio = f->txtOBX(); break;
    }
    ASSERT_NE(bersaglio, nullptr);
    ASSERT_TRUE(bersaglio->isVisible());
    if (punto.isNull()) punto = bersaglio->rect().center();
    const int prima = int(EventiDopoApertura().size());

    RispostaContata<frmTasti> tasti(c.dove == Controllo::Seggio ? c.opzione : -1);
    RispostaContata<frmOspiti> ospiti(c.dove == Controllo::Ospiti ? c.opzione : -1);
    if (c.prompt) (*ui)->AttendiMsg(QString::fromLatin1(c.prompt), vbOK, true);
    QTest::mouseClick(bersaglio, c.pulsante, c.tasti, punto);
    Gira(30);

    EXPECT_EQ(tasti.volte, c.dove == Controllo::Seggio ? c.dialoghi : 0) << tasti.titoli.join(u'|').toStdString();
    EXPECT_EQ(ospiti.volte, c.dove == Controllo::Ospiti ? c.dialoghi : 0) << ospiti.titoli.join(u'|').toStdString();
    if (c.dove == Controllo::Ospiti && c.dialoghi > 0 && !ospiti.titoli.isEmpty())
        EXPECT_TRUE(ospiti.titoli.front().contains(TrimSpazi(aOspiti[size_t(c.rigaPremuta + 1)].cNomeAN)))
            << ospiti.titoli.front().toStdString();
    EXPECT_TRUE((*ui)->Restanti().empty()) << "the prompt expected did not come";
    QString lettere;
    const auto ev = EventiDopoApertura();
    for (size_t i = size_t(prima); i < ev.size(); ++i) lettere += ev[i].lettera;
    EXPECT_EQ(lettere, QString::fromLatin1(c.eventi));
    if (c.verifica) c.verifica(f);
}

INSTANTIATE_TEST_SUITE_P(Console, UnaPressione, ::testing::ValuesIn(kCasi),
                         [](const auto& i) { return std::string(i.param.nome); });

class TastoFunzione : public BancoPosti {};

// A function key reaches the console's key handler once, wherever the focus
// stands: F1 on the free-text box shows the help box once.
TEST_F(TastoFunzione, OnAFieldRunsItsHandlerOnce)
{
    frmCons* f = ApreConSeduta();
    ASSERT_NE(f, nullptr);
    (*ui)->AttendiMsg(QStringLiteral("ENTRATA-USCITA Consiglieri"), vbOK, true);
    QTest::keyClick(f->getParola(), Qt::Key_F1);
    Gira(20);
    EXPECT_TRUE((*ui)->Restanti().empty());
}

}  // namespace
}  // namespace obx::test
