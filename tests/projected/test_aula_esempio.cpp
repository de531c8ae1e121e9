// The example chamber of the README on the projected board and in its
// layout editor: the mayor (or the president of the executive) sits in the
// column under the heading of his office, the president of the council
// under his, in every kind of assembly.
#include <QFileInfo>
#include <climits>
#include <functional>
#include <ostream>

#include "Banco.h"
#include "board/Etichetta.h"
#include "board/frmDisplay.h"
#include "shell/Anagrafe.h"
#include "shell/FileComandi.h"
#include "support/ArchivioProva.h"
#include "support/BancoConsole.h"

using namespace obx;
using namespace obx::test;

namespace {

struct Caso {
    int assemblea;
    const char* sindaco;     // heading of the role "S"
    const char* presidente;  // heading of the role "P"
};
void PrintTo(const Caso& c, std::ostream* os) { *os << "assembly kind " << c.assemblea; }

class AulaDiEsempio : public BancoTabellone, public ::testing::WithParamInterface<Caso> {
protected:
    void SetUp() override
    {
        BancoTabellone::SetUp();
        archivio = std::make_unique<ArchivioProva>(GetParam().assemblea);
        ASSERT_TRUE(archivio->Valido());
        const QString esempio = QStringLiteral(OBX_TEST_DATA "/../../esempi/Aula.txt");
        ASSERT_TRUE(QFileInfo::exists(esempio));
        (*ui)->AttendiMsg(QStringLiteral("eseguite 19 istruzioni"));
        EsegueFileComandi(esempio, false);
        // The seats with their roles, as the board loads them again.
        ASSERT_TRUE(GestisceAnagrafe(true));
        FrmVideo::CaricaAnagrafe = [] { return GestisceAnagrafe(true); };
    }
    void TearDown() override
    {
        delete frmDisplay::Aperta();
        Gira(5);
        BancoTabellone::TearDown();
        archivio.reset();
    }

    // Place of a label in its window.
    static QRect Riquadro(const Etichetta* e) { return QRect(e->mapTo(e->window(), QPoint(0, 0)), e->size()); }

    // For each of the two headings, the seat in the column under it: the
    // highest seat label below the heading that lies more than half within
    // the heading's width.  0 when none.
    static std::array<int, 2> SottoITitoli(const std::array<Etichetta*, 2>& titoli,
                                           const std::function<Etichetta*(int)>& etichetta)
    {
        std::array<int, 2> seggi{};
        for (size_t t = 0; t < 2; ++t) {
            const QRect titolo = Riquadro(titoli[t]);
            int alto = INT_MAX;
            for (size_t i = 1; i < aPosti.size(); ++i) {
                const Etichetta* e = etichetta(aPosti[i].iPulsanteAN);
                if (!e || !e->isVisible()) continue;
                const QRect r = Riquadro(e);
                const int comune = std::min(r.right(), titolo.right()) - std::max(r.left(), titolo.left());
                if (r.top() <= titolo.bottom() || 2 * comune <= r.width()) continue;
                if (r.top() < alto) {
                    alto = r.top();
                    seggi[t] = int(i);
                }
            }
        }
        return seggi;
    }

    // Each heading reads its office, and the seat under it holds that office.
    static void OgnunoSottoIlSuo(const std::array<Etichetta*, 2>& titoli,
                                 const std::function<Etichetta*(int)>& etichetta)
    {
        const Caso& c = GetParam();
        ASSERT_TRUE(titoli[0] && titoli[1]);
        EXPECT_TRUE(titoli[0]->isVisible() && titoli[1]->isVisible());
        EXPECT_EQ(titoli[0]->Caption(), QString::fromUtf8(c.sindaco));
        EXPECT_EQ(titoli[1]->Caption(), QString::fromUtf8(c.presidente));
        const auto seggi = SottoITitoli(titoli, etichetta);
        const char* ruoli[2] = {"S", "P"};
        for (size_t t = 0; t < 2; ++t) {
            ASSERT_TRUE(SeggioValido(seggi[t])) << "nobody under " << titoli[t]->Caption().toStdString();
            EXPECT_EQ(aPosti[size_t(seggi[t])].cTipoAN.toStdString(), ruoli[t])
                << aPosti[size_t(seggi[t])].cNomeAN.toStdString() << " under "
                << titoli[t]->Caption().toStdString();
        }
    }

    std::unique_ptr<ArchivioProva> archivio;
    std::unique_ptr<ScriptedUI> ui = std::make_unique<ScriptedUI>();
};

TEST_P(AulaDiEsempio, OnTheProjectedBoard)
{
    FrmVideo& b = frmVideo();
    b.Mostra();
    Gira(10);
    OgnunoSottoIlSuo({b.txtTitolo(0), b.txtTitolo(1)}, [&b](int k) { return b.txtAnag(k); });
}

TEST_P(AulaDiEsempio, InTheBoardLayoutEditor)
{
    frmDisplay* f = frmDisplay::Mostra();
    ASSERT_NE(f, nullptr);
    Gira(10);
    OgnunoSottoIlSuo({f->txtTitolo(0), f->txtTitolo(1)}, [f](int k) { return f->txtAnag(k); });
}

INSTANTIATE_TEST_SUITE_P(Assemblee, AulaDiEsempio,
                         ::testing::Values(Caso{1, "Sindaco", "Pres. Consiglio"},
                                           Caso{2, "Pres. Giunta", "Pres. Consiglio"},
                                           Caso{4, "Pres. Giunta", "Pres. Ass. Legisl."}),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             return "Assemblea" + std::to_string(i.param.assemblea);
                         });

}  // namespace
