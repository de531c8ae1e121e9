#include "platform/Testo.h"

#include <QStringConverter>
#include <QStringDecoder>
#include <cmath>
#include <limits>

namespace obx {

QString Formato(double valore, const QString& modello)
{
    const bool negativo = valore < 0;
    const double r = std::floor(std::fabs(valore) + 0.5);
    QString cifre;
    if (r >= 1) cifre = QString::number(r, 'f', 0);

    int segnaposti = 0;
    for (QChar c : modello)
        if (c == u'#' || c == u'0') ++segnaposti;
    if (segnaposti == 0) return modello;

    QString out;
    int k = int(cifre.size());  // digits not yet placed, taken from the right
    int visti = 0;
    for (int i = int(modello.size()) - 1; i >= 0; --i) {
        const QChar c = modello.at(i);
        if (c != u'#' && c != u'0') {
            out.prepend(c);
            continue;
        }
        ++visti;
        if (visti == segnaposti) {
            // The leftmost placeholder takes every digit left over.
            if (k > 0)
                out.prepend(cifre.left(k));
            else if (c == u'0')
                out.prepend(u'0');
            k = 0;
        } else if (k > 0) {
            out.prepend(cifre.at(--k));
        } else if (c == u'0') {
            out.prepend(u'0');
        }
    }
    if (negativo && r >= 1) out.prepend(u'-');
    return out;
}

double Val(const QString& testo)
{
    QString s;
    s.reserve(testo.size());
    for (QChar c : testo)
        if (c != u' ' && c != u'\t' && c != u'\n') s += c;

    if (s.startsWith(QStringLiteral("&H"), Qt::CaseInsensitive)) {
        qint64 v = 0;
        int n = 0;
        for (int i = 2; i < s.size() && n < 16; ++i, ++n) {
            const int d = QString(s.at(i)).toInt(nullptr, 16);
            const QChar c = s.at(i).toUpper();
            if (!(c.isDigit() || (c >= u'A' && c <= u'F'))) break;
            v = v * 16 + d;
        }
        return double(v);
    }

    int i = 0;
    QString num;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) num += s[i++];
    bool cifra = false, punto = false;
    while (i < s.size()) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            num += c;
            cifra = true;
        } else if (c == u'.' && !punto) {
            num += c;
            punto = true;
        } else
            break;
        ++i;
    }
    if (!cifra) return 0;
    if (i < s.size() && (s[i] == u'E' || s[i] == u'e')) {
        QString esp = QStringLiteral("e");
        int j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) esp += s[j++];
        bool e = false;
        while (j < s.size() && s[j] >= u'0' && s[j] <= u'9') {
            esp += s[j++];
            e = true;
        }
        if (e) num += esp;
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0;
}

bool Val16(const QString& testo, int& risultato)
{
    const double v = std::round(Val(testo));
    if (v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max()) return false;
    risultato = int(v);
    return true;
}

QString LTrimSpazi(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.mid(i);
}

QString RTrimSpazi(const QString& s)
{
    int n = int(s.size());
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

QString TrimSpazi(const QString& s) { return LTrimSpazi(RTrimSpazi(s)); }

bool LetteraIn(const QString& lettera, const char* elenco)
{
    return lettera.size() == 1 && QString::fromLatin1(elenco).contains(lettera);
}

QString PadTaglia(const QString& s, int larghezza)
{
    if (larghezza <= 0) return QString();
    if (s.size() >= larghezza) return s.left(larghezza);
    return s + QString(larghezza - s.size(), u' ');
}

QString Str(int64_t n) { return n < 0 ? QString::number(n) : u' ' + QString::number(n); }

namespace {
// Bytes 0x80..0x9F; the five bytes Windows leaves undefined map to the C1
// control of the same value so that any byte read can be written back.
constexpr char16_t kAlti[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

QByteArray ToCp1252(const QString& s)
{
    QByteArray out;
    out.reserve(s.size());
    for (QChar qc : s) {
        const char16_t c = qc.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(char(c));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kAlti[i] == c) {
                b = char(0x80 + i);
                break;
            }
        out.append(b);
    }
    return out;
}

QString FromCp1252(const QByteArray& b)
{
    QString out;
    out.reserve(b.size());
    for (char ch : b) {
        const unsigned char u = static_cast<unsigned char>(ch);
        if (u >= 0x80 && u < 0xA0)
            out += QChar(kAlti[u - 0x80]);
        else
            out += QChar(u);
    }
    return out;
}

QStringList RigheTesto(const QByteArray& dati) { return RigheTesto(FromCp1252(dati)); }

QStringList RigheTesto(QString testo)
{
    testo.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    testo.replace(u'\r', u'\n');
    QStringList righe = testo.split(u'\n');
    if (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
    return righe;
}

namespace {

// What a run of bytes of a line says of the encoding it was written in.
enum class Indizio {
    Nessuno,  // ASCII, or a character either reading may have meant
    Utf8,     // a character of UTF-8 that no Windows-1252 text holds as bytes
    Cp1252,   // bytes that only Windows-1252 reads as meant
};

// A small letter in Windows-1252 (a-z, ß to ÿ but ÷, š, œ, ž, ƒ).
bool Minuscola(unsigned char b)
{
    return (b >= 'a' && b <= 'z') || (b >= 0xDF && b != 0xF7) || b == 0x83 || b == 0x9A || b == 0x9C || b == 0x9E;
}

// A symbol that Windows-1252 text puts after a word's last letter: a
// closing quote or guillemet, an ellipsis, a dash; after a capital also the
// euro.  The no-break space counts in the caller's own terms.
bool Chiusura(unsigned char b, bool dopoMaiuscola)
{
    switch (b) {
    case 0x85:  // …
    case 0x92:  // ’
    case 0x94:  // ”
    case 0x96:  // –
    case 0x97:  // —
    case 0x9B:  // ›
    case 0xBB:  // »
        return true;
    case 0x80:  // €
        return dopoMaiuscola;
    default: return false;
    }
}

// The characters of the languages an agenda is written in: the accented
// Latin letters and signs (U+00A0 to U+017F), typographic punctuation and
// the euro.
bool CarattereAgenda(char32_t c) { return (c >= 0xA0 && c <= 0x17F) || (c >= 0x2000 && c <= 0x206F) || c == 0x20AC; }

// The length of the well-formed UTF-8 sequence at r[i] (a byte of 0x80 or
// more), with its character; 0 when the bytes there are no such sequence.
int SequenzaUtf8(const QByteArray& r, qsizetype i, char32_t& c)
{
    const auto b = static_cast<unsigned char>(r.at(i));
    int n = 0;
    unsigned char minimo = 0x80, massimo = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        c = b & 0x0F;
        if (b == 0xE0) minimo = 0xA0;  // no overlong form
        if (b == 0xED) massimo = 0x9F;  // no surrogate
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        c = b & 0x07;
        if (b == 0xF0) minimo = 0x90;
        if (b == 0xF4) massimo = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (i + n > r.size()) return 0;
    for (int k = 1; k < n; ++k) {
        const auto s = static_cast<unsigned char>(r.at(i + k));
        if (k == 1 ? (s < minimo || s > massimo) : (s < 0x80 || s > 0xBF)) return 0;
        c = (c << 6) | (s & 0x3F);
    }
    return n;
}

// What the UTF-8 sequence of n bytes at r[i] (character c) says.  Read as
// Windows-1252 it is a letter (an accented capital for two bytes, a small
// one for more) followed by symbols; when those symbols are what a text
// puts after a word, the Windows-1252 reading may be the one meant: then a
// character an agenda uses leaves the question open, any other (Arabic or
// Chinese for "PIÙ…" or "è…”") tells Windows-1252.  Otherwise the bytes are
// UTF-8.
Indizio IndizioSequenza(const QByteArray& r, qsizetype i, int n, char32_t c)
{
    bool comeParola = true;
    if (n == 2) {
        const auto s = static_cast<unsigned char>(r.at(i + 1));
        // A no-break space after a capital that ends a word ("PIÙ »"), not
        // after one stuck to small letters (UTF-8 "città" is "cittÃ" and it).
        const bool spazio = s == 0xA0 && (i == 0 || !Minuscola(static_cast<unsigned char>(r.at(i - 1))));
        comeParola = spazio || Chiusura(s, true);
    } else {
        for (int k = 1; k < n && comeParola; ++k) {
            const auto s = static_cast<unsigned char>(r.at(i + k));
            comeParola = s == 0xA0 || Chiusura(s, false);
        }
    }
    if (!comeParola) return Indizio::Utf8;
    return CarattereAgenda(c) ? Indizio::Nessuno : Indizio::Cp1252;
}

// What one line (its bytes, no line break) says: whether it holds UTF-8
// characters, Windows-1252 bytes, or both.
void IndiziRiga(const QByteArray& r, bool& utf8, bool& cp1252)
{
    utf8 = cp1252 = false;
    for (qsizetype i = 0; i < r.size();) {
        if (static_cast<unsigned char>(r.at(i)) < 0x80) {
            ++i;
            continue;
        }
        char32_t c = 0;
        const int n = SequenzaUtf8(r, i, c);
        if (n == 0) {
            cp1252 = true;
            ++i;
            continue;
        }
        switch (IndizioSequenza(r, i, n, c)) {
        case Indizio::Utf8: utf8 = true; break;
        case Indizio::Cp1252: cp1252 = true; break;
        case Indizio::Nessuno: break;
        }
        i += n;
    }
}

// The line (from 1, as RigheTesto counts them) of the first surrogate of
// the text that is not one half of a pair; 0 when there is none.
int RigaSurrogatoIsolato(const QString& testo)
{
    int riga = 1;
    for (qsizetype i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        if (c == u'\n' || (c == u'\r' && (i + 1 >= testo.size() || testo.at(i + 1) != u'\n'))) ++riga;
        if (c.isHighSurrogate() && i + 1 < testo.size() && testo.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate()) return riga;
    }
    return 0;
}

}  // namespace

bool DecodificaTesto(const QByteArray& dati, QString& testo, QString& difetto)
{
    difetto.clear();
    testo.clear();
    if (const auto marcata = QStringConverter::encodingForData(dati)) {
        QStringDecoder d(*marcata, QStringConverter::Flag::Stateless);
        testo = d.decode(dati);
        if (d.hasError()) return false;
        if (!testo.isEmpty() && testo.front() == QChar(0xFEFF)) testo.remove(0, 1);
        if (const int riga = RigaSurrogatoIsolato(testo); riga > 0) {
            difetto = QStringLiteral("Riga %1: contiene un carattere Unicode incompleto (surrogato isolato)").arg(riga);
            return false;
        }
        return true;
    }
    // Line by line, as RigheTesto splits them.
    QByteArray b = dati;
    b.replace("\r\n", "\n");
    b.replace('\r', '\n');
    const QList<QByteArray> righe = b.split('\n');
    int rigaUtf8 = 0, rigaCp1252 = 0;
    for (int i = 0; i < righe.size(); ++i) {
        bool utf8 = false, cp1252 = false;
        IndiziRiga(righe.at(i), utf8, cp1252);
        if (utf8 && cp1252) {
            difetto = QStringLiteral("Riga %1: contiene caratteri scritti in UTF-8 e altri in un'altra codifica "
                                     "(Windows-1252): il file mescola due codifiche")
                          .arg(i + 1);
            return false;
        }
        if (utf8 && rigaUtf8 == 0) rigaUtf8 = i + 1;
        if (cp1252 && rigaCp1252 == 0) rigaCp1252 = i + 1;
    }
    if (rigaUtf8 > 0 && rigaCp1252 > 0) {
        difetto = QStringLiteral("Riga %1: scritta in UTF-8, mentre la riga %2 è in un'altra codifica "
                                 "(Windows-1252): il file mescola due codifiche")
                      .arg(rigaUtf8)
                      .arg(rigaCp1252);
        return false;
    }
    // Without a byte only Windows-1252 reads as meant, every byte above
    // ASCII is part of a well-formed UTF-8 character.
    if (rigaCp1252 == 0) {
        testo = QString::fromUtf8(dati);
        return true;
    }
    testo = FromCp1252(dati);
    return true;
}

double Trascorso(double da, double a)
{
    double d = a - da;
    if (d < 0) d += 86400;
    return d;
}

}  // namespace obx
