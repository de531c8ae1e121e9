// Exchange files the program meets: agenda files that must leave the agenda
// as it was (blank lines only, lines mixing UTF-8 and Windows-1252, or
// one line holding both, a Unicode file holding half a surrogate pair, a
// field that begins with a reversed byte-order mark), and the "Dettaglio" export
// of a secret vote stored with its keys, which gives who took part and
// never how.
#include <QFile>

#include "exchange/BancoScambio.h"

using namespace obx;
using namespace obx::test;

namespace {

const QString kInvariata = QStringLiteral("Importazione annullata: gli Argomenti OdG non sono stati modificati.");

class FileSafeBScambio : public BancoScambio {};

QByteArray Utf16(const QString& testo)
{
    QByteArray b("\xFF\xFE", 2);
    for (const QChar c : testo) {
        b += char(c.unicode() & 0xFF);
        b += char(c.unicode() >> 8);
    }
    return b;
}

QByteArray Utf32(const std::vector<char32_t>& codici)
{
    QByteArray b("\xFF\xFE\x00\x00", 4);
    for (const char32_t c : codici)
        for (int i = 0; i < 4; ++i) b += char((c >> (8 * i)) & 0xFF);
    return b;
}

std::vector<char32_t> Codici(const char* ascii)
{
    std::vector<char32_t> v;
    for (int i = 0; ascii[i]; ++i) v.push_back(char32_t(static_cast<unsigned char>(ascii[i])));
    return v;
}

}  // namespace

// Each file is refused before anything is asked or deleted: the message
// names what is wrong, the agenda keeps its items.
TEST_F(FileSafeBScambio, AgendaFilesWithoutSoundLinesAreRefusedBeforeTheAgendaIsTouched)
{
    std::vector<char32_t> utf32 = Codici("1@P@1@Uno\r\n2@P@1@Due ");
    utf32.push_back(0xD800);
    for (const char32_t c : Codici("\r\n")) utf32.push_back(c);
    struct Caso {
        const char* nome;
        QByteArray dati;
        QString messaggio;  // a fragment of the refusal
    };
    const Caso casi[] = {
        {"solo righe vuote", QByteArray("\r\n\r\n"), QStringLiteral("non contiene argomenti")},
        {"solo spazi e tabulazioni", QByteArray("   \r\n\t\t\r\n \t \r\n"), QStringLiteral("non contiene argomenti")},
        {"UTF-8 e poi Windows-1252", QByteArray("1@P@1@Citt\xC3\xA0\r\n2@P@1@Perch\xE9\r\n"),
         QStringLiteral("Riga 1: scritta in UTF-8, mentre la riga 2")},
        {"Windows-1252 e poi UTF-8", QByteArray("1@P@1@Citt\xE0\r\n2@P@1@Ok\r\n3@P@1@Perch\xC3\xA9\r\n"),
         QStringLiteral("Riga 3: scritta in UTF-8, mentre la riga 1")},
        {"UTF-16 con mezzo surrogato",
         Utf16(QStringLiteral("1@P@1@Uno\r\n2@P@1@Due\r\n3@P@1@Tre ") + QChar(0xDC00) + QStringLiteral("\r\n")),
         QStringLiteral("Riga 3: contiene un carattere Unicode incompleto")},
        {"UTF-32 con mezzo surrogato", Utf32(utf32), QStringLiteral("Riga 2")},
        // Both encodings in one line: read either way, one of its letters
        // would be stored garbled.
        {"UTF-8 e Windows-1252 nella stessa riga", QByteArray("1@P@1@Uno\r\n2@@@Citt\xC3\xA0 perch\xE9\r\n"),
         QStringLiteral("Riga 2: contiene caratteri scritti in UTF-8 e altri in un'altra codifica")},
        {"apostrofo tipografico UTF-8 in una riga Windows-1252",
         QByteArray("1@P@1@L\xE2\x80\x99"
                    "aula del Consiglio \xE8 aperta\r\n"),
         QStringLiteral("Riga 1: contiene caratteri scritti in UTF-8")},
        // U+FFFE at the start of a field: the engine would take it for the
        // mark of a byte order and store the title with its bytes swapped.
        {"U+FFFE in testa al titolo, UTF-8", QByteArray("1@P@1@Uno\r\n2@P@1@\xEF\xBF\xBETitolo\r\n"),
         QStringLiteral("Riga 2: contiene caratteri non leggibili (codice fffe)")},
        {"U+FFFE in testa al protocollo, UTF-16",
         Utf16(QStringLiteral("1@") + QChar(0xFFFE) + QStringLiteral("P@1@Uno\r\n")),
         QStringLiteral("Riga 1: contiene caratteri non leggibili (codice fffe)")},
    };
    const QStringList prima = Titoli();
    ASSERT_EQ(prima.size(), 4);
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Any other box (the emptying's confirmation first) fails the case.
        (*ui)->AttendiMsg(c.messaggio, vbOK, true);
        ImportaOdG(File(QStringLiteral("odg.txt"), c.dati), kFormatoIride);
        EXPECT_EQ(Titoli(), prima);
        ASSERT_FALSE((*ui)->Storia().empty());
        EXPECT_TRUE((*ui)->Storia().back().testo.contains(kInvariata)) << (*ui)->Storia().back().testo.toStdString();
        EXPECT_EQ((*ui)->Storia().back().stile, vbCritical);
    }
}

// A file of Windows-1252 only, and blank lines among sound ones, still
// import as before; so do the pairs of Windows-1252 letters that read as
// UTF-8 in another script ("Ù»" in "«PIÙ»"), and a line of UTF-8 only.
TEST_F(FileSafeBScambio, SoundFilesStillImport)
{
    struct Caso {
        const char* nome;
        QByteArray dati;
        QStringList titoli;
    };
    const Caso casi[] = {
        {"Windows-1252 con righe vuote",
         QByteArray("1@P@1@Citt\xE0\r\n \t\r\n3@P@1@Perch\xE9\r\n"),
         {QStringLiteral("1 Citt\u00E0"), QStringLiteral("3 Perch\u00E9")}},
        {"Windows-1252 con virgolette basse",
         QByteArray("1@P@1@\xAB"
                    "PI\xD9\xBB e \xAB"
                    "COS\xCC\xBB\r\n"),
         {QStringLiteral("1 \u00ABPI\u00D9\u00BB e \u00ABCOS\u00CC\u00BB")}},
        {"solo UTF-8",
         QByteArray("1@P@1@Citt\xC3\xA0 perch\xC3\xA9\r\n"),
         {QStringLiteral("1 Citt\u00E0 perch\u00E9")}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        (*ui)->AttendiMsg(QStringLiteral("Confermi Svuotamento Archivio"), vbOK);
        (*ui)->AttendiMsg(QStringLiteral("Importazione Terminata"));
        ImportaOdG(File(QStringLiteral("odg.txt"), c.dati), kFormatoIride);
        EXPECT_EQ(Titoli(), c.titoli);
    }
}

// A secret vote stored before secret votes kept only "+" holds every key:
// the detail gives who took part ("S"/"N") and no vote letter, whatever the
// row holds; an open vote keeps its letters; the rows stay as stored.
TEST_F(FileSafeBScambio, DettaglioOfASecretVoteGivesNoLetterWhateverItsRowHolds)
{
    struct Riga {
        const char* tipo;
        int delibera;
        const char* tasti;      // person codes 1.. in order; ' ' did not key
        const char* attese[4];  // fields 4 to 6 of persons 1 to 4, joined
    };
    const Riga righe[] = {
        {"H", 1, "36+ ", {"S@@", "S@@", "S@@", "N@@"}},
        {"H", -2, "53  ", {"S@@", "S@@", "N@@", "N@@"}},
        {"P", 1, "36  ", {"S@F@", "S@C@", "N@@", "N@@"}},
    };
    for (const Riga& r : righe) {
        QString votanti(120, QChar(0)), voti(120, u'0');
        for (int i = 0; r.tasti[i]; ++i) {
            if (r.tasti[i] == ' ') continue;
            votanti[i] = QChar(i + 1);
            voti[i] = QChar::fromLatin1(r.tasti[i]);
        }
        dbArchivio.Execute(
            QStringLiteral("INSERT INTO VOTI (cPaleseVT, iDeliberaVT, iCodLeggeVT, cVotantiVT, "
                           "cVotiVT, cNotaVotoVT) VALUES (?, ?, ?, ?, ?, ?)"),
            {QString::fromLatin1(r.tipo), r.delibera, std::abs(r.delibera), votanti, voti, QString(120, u' ')});
    }
    Recordset prima = dbArchivio.OpenQuery(QStringLiteral("SELECT cVotiVT FROM VOTI ORDER BY lCodiceVT;"));
    const QString votiPrima = prima.Field(QStringLiteral("cVotiVT")).toString();
    prima.Close();

    const QString file = Percorso(QStringLiteral("dettaglio.txt"));
    (*ui)->AttendiMsg(QStringLiteral("Esportazione Voti Terminata"));
    EsportaVoti(file, kFormatoIride, false);
    const auto record = Record(file);
    const size_t seggi = record.size() / std::size(righe);
    ASSERT_GE(seggi, 4u);
    ASSERT_EQ(record.size(), seggi * std::size(righe));
    for (size_t v = 0; v < std::size(righe); ++v)
        for (size_t p = 0; p < 4; ++p) {
            const QStringList& campi = record[v * seggi + p];
            ASSERT_EQ(campi.size(), 6) << v << ' ' << p;
            EXPECT_EQ(campi.mid(3).join(u'@'), QString::fromLatin1(righe[v].attese[p])) << v << ' ' << p;
        }

    Recordset dopo = dbArchivio.OpenQuery(QStringLiteral("SELECT cVotiVT FROM VOTI ORDER BY lCodiceVT;"));
    EXPECT_EQ(dopo.Field(QStringLiteral("cVotiVT")).toString(), votiPrima);
    EXPECT_EQ(votiPrima.left(3), QStringLiteral("36+"));
}
