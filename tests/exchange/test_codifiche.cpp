// An agenda file is read in the encoding it was written in.  Windows-1252
// text whose accented capitals happen to sit before a closing quote, an
// ellipsis or a dash forms byte pairs that are valid UTF-8 (of IPA, Arabic
// or Latin letters no agenda of its own would spell that way): it is still
// Windows-1252.  UTF-8 with its Italian letters stays UTF-8, with its mark
// or without.  A line that holds letters of both is refused, naming it.
#include "exchange/BancoScambio.h"

using namespace obx;
using namespace obx::test;

namespace {

const QString kConferma = QStringLiteral("Confermi Svuotamento Archivio");
const QString kTerminata = QStringLiteral("Importazione Terminata");
const QString kInvariata = QStringLiteral("Importazione annullata: gli Argomenti OdG non sono stati modificati.");

class CodificheOdG : public BancoScambio {};

// The agenda file of the titles given, one item a line (numbers from 1).
QByteArray Righe(const QList<QByteArray>& titoli)
{
    QByteArray dati;
    for (int i = 0; i < titoli.size(); ++i) dati += QByteArray::number(i + 1) + "@P@1@" + titoli.at(i) + "\r\n";
    return dati;
}

QStringList Attesi(const QStringList& titoli)
{
    QStringList l;
    for (int i = 0; i < titoli.size(); ++i) l << QString::number(i + 1) + u' ' + titoli.at(i);
    return l;
}

}  // namespace

TEST_F(CodificheOdG, EachFileIsStoredInTheLettersItsAuthorWrote)
{
    const QString perche = QString::fromUtf8("PERCHÉ’ no");
    const QString sempre = QString::fromUtf8("Sempre PIÙ…");
    const QString svedese = QString::fromUtf8("Å’ x è");
    const QString italiano = QString::fromUtf8("Città, perché più così: È “già” l’età – €");
    const QString maiuscole = QString::fromUtf8("CITTÀ PIÙ PERCHÉ È");
    const QString spazio = QString::fromUtf8("SEMPRE PIÙ\u00A0ORA");
    const QString citta = QString::fromUtf8("CITTÀ");
    struct Caso {
        const char* nome;
        QByteArray dati;
        QStringList titoli;
    };
    const Caso casi[] = {
        // Windows-1252: each line alone (the whole file then is valid
        // UTF-8 but for the last), then all of them with Italian letters.
        {"PERCHÉ’ in Windows-1252", Righe({ToCp1252(perche)}), {perche}},
        {"PIÙ… in Windows-1252", Righe({ToCp1252(sempre)}), {sempre}},
        {"Å’ con è in Windows-1252", Righe({ToCp1252(svedese)}), {svedese}},
        {"PIÙ e spazio unificatore in Windows-1252", Righe({ToCp1252(spazio)}), {spazio}},
        {"tutto in Windows-1252",
         Righe({ToCp1252(perche), ToCp1252(sempre), ToCp1252(italiano), ToCp1252(svedese), ToCp1252(maiuscole)}),
         {perche, sempre, italiano, svedese, maiuscole}},
        // UTF-8, without its mark and with it.
        {"UTF-8", Righe({perche.toUtf8(), sempre.toUtf8(), italiano.toUtf8(), maiuscole.toUtf8()}),
         {perche, sempre, italiano, maiuscole}},
        {"UTF-8 col segno", QByteArray("\xEF\xBB\xBF") + Righe({italiano.toUtf8(), sempre.toUtf8()}),
         {italiano, sempre}},
        // A capital that either could mean ("Ã€" or "À"): nothing says
        // Windows-1252, and UTF-8 is what today's editors save.
        {"CITTÀ in UTF-8", Righe({citta.toUtf8()}), {citta}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        (*ui)->AttendiMsg(kConferma, vbOK);
        (*ui)->AttendiMsg(kTerminata);
        ImportaOdG(File(QStringLiteral("odg.txt"), c.dati), kFormatoIride);
        EXPECT_TRUE((*ui)->Restanti().empty());
        EXPECT_EQ(Titoli(), Attesi(c.titoli));
    }
}

TEST_F(CodificheOdG, TextsThatTrulyMixTheTwoAreRefusedNamingTheLine)
{
    struct Caso {
        const char* nome;
        QByteArray dati;
        QString messaggio;
    };
    const Caso casi[] = {
        // "Città" in UTF-8, "è" in Windows-1252.
        {"lettere", Righe({"Uno", "Citt\xC3\xA0 \xE8 aperta", "Tre"}),
         QStringLiteral("Riga 2: contiene caratteri scritti in UTF-8 e altri in un'altra codifica (Windows-1252): il "
                        "file mescola due codifiche")},
        // The typographic apostrophe in UTF-8 beside a capital that alone
        // could be either.
        {"apostrofo", Righe({"L\xE2\x80\x99" "aula PERCH\xC9\x92 no"}),
         QStringLiteral("Riga 1: contiene caratteri scritti in UTF-8 e altri in un'altra codifica (Windows-1252): il "
                        "file mescola due codifiche")},
        // Each line of one encoding, the file valid UTF-8 as a whole.
        {"righe", Righe({"Citt\xC3\xA0", "PERCH\xC9\x92 no"}),
         QString::fromUtf8("Riga 1: scritta in UTF-8, mentre la riga 2 è in un'altra codifica (Windows-1252): il "
                           "file mescola due codifiche")},
    };
    const QStringList prima = Titoli();
    ASSERT_FALSE(prima.isEmpty());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        (*ui)->AttendiMsg(kInvariata + QStringLiteral("\n\n") + c.messaggio);
        ImportaOdG(File(QStringLiteral("odg.txt"), c.dati), kFormatoIride);
        EXPECT_TRUE((*ui)->Restanti().empty());
        EXPECT_EQ(Titoli(), prima);
    }
}
