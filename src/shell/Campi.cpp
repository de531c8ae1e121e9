/*
 * Converts between archive field values and display texts, aligns numbers for report columns,
 * shortens texts for the LED board line, and builds or splits sub-item entries. Act types are
 * looked up through shared vocabularies: a letter's position (from 1) in cLettereAtti indexes both
 * the names in cNomiAtti and the short labels below, and 0 always means not found. Every routine
 * reads only the globals of Globali.h and keeps no state between calls.
 */
#include "shell/Campi.h"

#include <QFileInfo>
#include <QMetaType>
#include <algorithm>

#include "platform/Servizi.h"
#include "platform/Testo.h"
#include "shell/Globali.h"

namespace obx {

namespace {

// An invalid variant and a valid but null one both count as Null.
bool Nullo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Short labels of the act types, by position in the regional assembly's
// list of types (1..27); they name the nodes of the acts tree.
const QString& Etichetta(int p)
{
    static const QString etichette[] = {QString(),
                                        QStringLiteral("ArtAg"),
                                        QStringLiteral("OdG"),
                                        QStringLiteral("Moz"),
                                        QStringLiteral("Art"),
                                        QStringLiteral("MSOdG"),
                                        QStringLiteral("OdGNP"),
                                        QStringLiteral("IsOdG"),
                                        QStringLiteral("Interp"),
                                        QStringLiteral("Interr"),
                                        QStringLiteral("PdL"),
                                        QStringLiteral("PAA"),
                                        QStringLiteral("PdReg"),
                                        QStringLiteral("PdLSt"),
                                        QStringLiteral("PdRis"),
                                        QStringLiteral("PdDel"),
                                        QStringLiteral("Eme"),
                                        QStringLiteral("Sub"),
                                        QStringLiteral("SSub"),
                                        QStringLiteral("RACom"),
                                        QStringLiteral("RASed"),
                                        QStringLiteral("Sospe"),
                                        QStringLiteral("CooTe"),
                                        QStringLiteral("Preg"),
                                        QStringLiteral("Rich"),
                                        QStringLiteral("Impr"),
                                        QStringLiteral("Urge"),
                                        QStringLiteral("SSSub")};
    constexpr int n = int(std::size(etichette));
    // Position 0 and any out-of-range position give the empty entry at index 0, so a failed letter
    // lookup yields an empty label.
    return p > 0 && p < n ? etichette[p] : etichette[0];
}

// Position (from 1) of a letter or letters in cLettereAtti, 0 when absent;
// an empty value is never found.
int PosizioneAtto(const QString& valore)
{
    if (valore.isEmpty()) return 0;
    // indexOf gives -1 when absent, so adding 1 turns it into 0. A value of several letters
    // matches as a substring, at the position of its first letter.
    return int(cLettereAtti.indexOf(valore)) + 1;
}

const QString& NomeAtto(int p)
{
    static const QString vuoto;
    // Names are read from index p, so index 0 of cNomiAtti is never returned.
    return p > 0 && p < int(cNomiAtti.size()) ? cNomiAtti[size_t(p)] : vuoto;
}

bool Cifra(QChar c) { return c >= u'0' && c <= u'9'; }

// Short forms of the councils' act types, for fields too narrow for the name.
QString FormaBreveConsiglio(QChar lettera)
{
    switch (lettera.unicode()) {
    case u'M': return QStringLiteral("Mozio");
    case u'A': return QStringLiteral("Artic");
    case u'V': return QStringLiteral("msOdG");
    case u'I': return QStringLiteral("Intrp");
    case u'G': return QStringLiteral("Intrg");
    case u'C': return QStringLiteral("Comun");
    case u'D': return QStringLiteral("Delib");
    case u'R': return QStringLiteral("Regol");
    case u'P': return QStringLiteral("Prgdz");
    default: return QString();
    }
}

// Short forms of the regional assembly's act types: the first for the
// board (5), the second, where there is one, for 21 characters.
struct FormaBreve {
    char16_t lettera;
    const char16_t* corta;
    const char16_t* media;
};
// Letters are unique, so the lookup loop stops at the first match. Each corta has five characters;
// media is set only where a longer form fits 21.
constexpr FormaBreve kFormeRegionali[] = {
    {u'A', u"OGnPA", u"OdG non Pass.Articoli"},
    {u'B', u"ProLg", nullptr},
    {u'C', u"SSubE", nullptr},
    {u'D', u"ArtAg", nullptr},
    {u'E', u"Emend", nullptr},
    {u'F', u"ProRe", u"Proposta Regolamento"},
    {u'G', u"Intrg", nullptr},
    {u'H', u"IscNA", u"Iscriz.Nuovo Atto OdG"},
    {u'I', u"Intrp", nullptr},
    {u'J', u"Artic", nullptr},
    {u'K', u"DicIm", u"Dichiaraz. Improponib"},
    {u'L', u"SubEm", nullptr},
    {u'M', u"Mozio", nullptr},
    {u'N', u"Prgdz", nullptr},
    {u'P', u"ProDe", u"Proposta Deliberazion"},
    {u'Q', u"ProAA", u"Proposta Atto Ammin."},
    {u'R', u"Rich.", nullptr},
    {u'S', u"Sospn", nullptr},
    {u'T', u"DicUr", u"Dichiarazione Urgenza"},
    {u'U', u"ProLS", u"Proposta Legge Statut"},
    {u'V', u"msOdG", nullptr},
    {u'W', u"RnvCm", u"Rinvio Atto in Comm."},
    {u'X', u"ProRs", u"Proposta Risoluzione"},
    {u'Y', u"RnvSd", u"Rinvio Atto altra Sed"},
    {u'Z', u"CoorT", nullptr},
    {u'9', u"SSSub", nullptr},
};

}  // namespace

QString LeggeCampo(const QVariant& valore, int modo, const QString& predefinito)
{
    if (Nullo(valore)) return predefinito;
    if (modo == 1) {
        bool ok = false;
        const double n = valore.toDouble(&ok);
        // A value that is not a number comes back as its raw text, untrimmed.
        if (!ok) return valore.toString();
        return Formato(n, QStringLiteral("########"));
    }
    return TrimSpazi(valore.toString());
}

QVariant PreparaCampo(const QString& testo, int modo, int larghezza)
{
    switch (modo) {
    case 0:
        if (larghezza > 0) return PadTaglia(TrimSpazi(testo), larghezza);
        return TrimSpazi(testo) + u' ';
    // The leading "0" lets an empty or blank text read as 0: "" becomes "0" and gives 0, while
    // "12" becomes "012" and gives 12.
    case 1: return Val(u'0' + TrimSpazi(testo));
    default: return QVariant();
    }
}

QString AllineaDestra(const QVariant& valore, int larghezza)
{
    if (larghezza <= 0) return QString();
    // Padding on the left, then keeping the rightmost characters, right-aligns the number and cuts
    // an overlong one from the left: 12345 in width 3 gives "345".
    const QString vuoto(larghezza, u' ');
    if (Nullo(valore)) return vuoto;
    switch (valore.metaType().id()) {
    // A byte is a number too: the person codes are bytes, and their column
    // in the printed registry must show them.
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong: return (vuoto + QString::number(valore.toLongLong())).right(larghezza);
    case QMetaType::ULongLong: return (vuoto + QString::number(valore.toULongLong())).right(larghezza);
    case QMetaType::Float: return (vuoto + QString::number(valore.toFloat(), 'g', 7)).right(larghezza);
    case QMetaType::Double: return (vuoto + QString::number(valore.toDouble(), 'g', 15)).right(larghezza);
    // Strings, dates, booleans and any other non-numeric type give blanks.
    default: return vuoto;
    }
}

QString AbbreviaTesto(const QString& testo)
{
    // Board type 2 allows 20 characters, types 3 and 4 allow 16, and any other type allows 24.
    const int w = iTipoTAB == 2 ? 20 : (iTipoTAB == 3 || iTipoTAB == 4) ? 16 : 24;
    if (testo.size() <= w) return testo;

    QString s = testo;
    s.remove(u' ');
    if (s.size() <= w) return s;

    // Words after the first separator shrink to their initials, from the
    // left, until the text fits; digits and separators always stay.
    const bool haSeparatore = !cSepara.isEmpty();
    const QChar sep = haSeparatore ? cSepara.at(0) : QChar();
    // The number of letters that still have to be dropped.
    int eccesso = int(s.size()) - w;
    bool visto = false;
    QString r;
    // Letters before the first separator are always kept, and after it only each word's first
    // letter is kept. Every other letter is dropped, and the one that brings eccesso to 0 is
    // dropped as well before the rest is copied whole. Without a separator nothing is dropped and
    // r equals s.
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (Cifra(c)) {
            r += c;
        } else if (haSeparatore && c == sep) {
            r += c;
            visto = true;
        } else if (!visto || (i > 0 && s.at(i - 1) == sep)) {
            r += c;
        } else if (--eccesso == 0) {
            r += s.mid(i + 1);
            break;
        }
    }
    if (r.size() <= w) return r;

    // The kept halves plus the four dots fill the width exactly: 10+4+10 for 24, 8+4+8 for 20,
    // 6+4+6 for 16.
    const int meta = w / 2 - 2;
    return r.left(meta) + QStringLiteral("....") + r.right(meta);
}

namespace {

// Where the number of a sub-item entry ends (the position after its last
// digit); -1 for a text that is no such entry.
int FineNumeroSottoArgomento(const QString& voce)
{
    // The entry form is a three-character label, "/" at index 4, then at least one digit. For
    // example, "Em./12 x" ends its number at 6.
    if (voce.size() < 5 || voce.at(3) != u'/') return -1;
    int i = 4;
    while (i < voce.size() && voce.at(i) >= u'0' && voce.at(i) <= u'9') ++i;
    return i > 4 ? i : -1;
}

}  // namespace

QString VoceSottoArgomento(const QString& etichetta, int numero, const QString& descrizione)
{
    // "#0" gives at least one digit, padded on the right to two characters. So "Em.", 5 and
    // "testo" give "Em./5  testo", whose name is "Em./5 " and whose description is "testo".
    return etichetta + u'/' + Formato(numero, QStringLiteral("#0")).leftJustified(2, u' ') + u' ' + descrizione;
}

QString NomeSottoArgomento(const QString& voce)
{
    // Up to two digits the name keeps its six characters, the blank after a
    // number of one digit included, as the rows stored so far have it.
    return voce.left(std::max(6, FineNumeroSottoArgomento(voce)));
}

// Skips the name and the single blank that separates it from the description.
QString DescrizioneSottoArgomento(const QString& voce) { return voce.mid(NomeSottoArgomento(voce).size() + 1); }

QString NumeroSottoArgomento(const QString& voce)
{
    const int fine = FineNumeroSottoArgomento(voce);
    // For "Em./100 x" the end is 7, so the digits are "100".
    return fine < 0 ? QString() : voce.mid(4, fine - 4);
}

QString DescriveTipoAtto(int larghezza, bool riempi)
{
    const QString lettera = cTipoArg;
    QString d = NomeAtto(PosizioneAtto(lettera));
    const QChar l = lettera.isEmpty() ? QChar() : lettera.at(0);

    if (iTipoAssemblea != 4) {
        // Only the letters D and M carry a number, taken from iDelibera.
        if (lettera == QLatin1String("D") || lettera == QLatin1String("M")) d += QStringLiteral(" n.") + Str(iDelibera);
        // The short form replaces the name only when the name overflows the width and the type is
        // a single letter. A letter without a short form keeps its long name.
        if (d.size() > larghezza && lettera.size() == 1) {
            const QString breve = FormaBreveConsiglio(l);
            if (!breve.isEmpty()) d = breve;
        }
        // Only the 30-wide field shows the pending sub-item, and only its name, in brackets.
        if (larghezza == 30 && !TrimSpazi(cArgomentoPendente).isEmpty())
            d += QStringLiteral(" (") + NomeSottoArgomento(cArgomentoPendente) + u')';
    } else if (d.size() > larghezza && lettera.size() == 1) {
        for (const FormaBreve& f : kFormeRegionali) {
            if (f.lettera != l.unicode()) continue;
            // An entry without a medium form uses the short one at any width. One with a medium
            // form changes only for widths 5 and 21, and at other widths the overflowing name
            // stays.
            if (!f.media)
                d = QString::fromUtf16(f.corta);
            else if (larghezza == 5)
                d = QString::fromUtf16(f.corta);
            else if (larghezza == 21)
                d = QString::fromUtf16(f.media);
            break;
        }
    }

    return riempi ? PadTaglia(d, larghezza) : d;
}

QString TipoAtto(const QString& valore, int modo)
{
    switch (modo) {
    case 0:
        // Only a single letter is looked up.
        if (valore.size() != 1) return QString();
        return Etichetta(PosizioneAtto(valore));
    case 1:
        // The scan stops at the first empty name, so names after a gap are not found.
        for (int p = 1; p < int(cNomiAtti.size()) && !cNomiAtti[size_t(p)].isEmpty(); ++p)
            if (cNomiAtti[size_t(p)] == valore) return Etichetta(p);
        return QString();
    case 2:
        for (int p = 1; p < int(cNomiAtti.size()); ++p) {
            const QString& nome = cNomiAtti[size_t(p)];
            if (!nome.isEmpty() && nome == valore)
                return p <= cLettereAtti.size() ? cLettereAtti.mid(p - 1, 1) : QString();
        }
        return QString();
    case 3: return NomeAtto(PosizioneAtto(valore));
    default: return QString();
    }
}

void Suona(const QString& nome)
{
    QString cartella = cCartellaProgramma;
    // A folder ending with either separator is taken as complete, and any other folder gets "/".
    if (!cartella.endsWith(u'/') && !cartella.endsWith(u'\\')) cartella += u'/';
    const QString file = cartella + QStringLiteral("beep") + nome + QStringLiteral(".wav");
    // Only a regular file is played; a missing file or a directory with that name falls back to
    // the beep.
    if (QFileInfo(file).isFile())
        Audio().Riproduci(file);
    else
        Audio().Beep();
}

}  // namespace obx
