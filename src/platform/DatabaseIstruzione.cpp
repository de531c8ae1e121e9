/*
 * Converts texts between Qt strings and the engine's UTF-8, and runs statements straight through
 * the engine under the Istruzione type. The constructor prepares the text. Esegui resets the
 * statement, checks the count of values, binds each value by its type and takes the first step.
 * Avanti hands out that first row, then steps on. The state in m_passo ties the two together.
 * Every failure goes through Fallisce, which resets the statement and throws; the bytes of bound
 * texts and blobs live in m_testi while the engine may read them.
 */
#include <QStringDecoder>
#include <QStringEncoder>

#include "platform/DatabaseInterno.h"

namespace obx {

// ===========================================================================
// Texts to and from the engine

namespace dbi {

QByteArray Utf8(const QString& testo)
{
    // Unlike QString::toUtf8, which writes "?" for a lone half of a
    // character, the encoder writes U+FFFD.
    QStringEncoder e(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    return e.encode(testo);
}

QString TestoDaUtf8(const char* p, qsizetype n)
{
    // A zero-length text comes back as an empty but non-null QString, so it stays apart from Null,
    // which ValoreColonna gives as an invalid QVariant.
    if (n <= 0) return QStringLiteral("");
    // QString::fromUtf8 drops a U+FEFF at the start, as a byte-order mark.
    if (n >= 3 && p[0] == '\xEF' && p[1] == '\xBB' && p[2] == '\xBF') {
        // This flag keeps the leading U+FEFF as a character: bytes EF BB BF 41 decode to U+FEFF
        // followed by 'A', not to 'A' alone.
        QStringDecoder d(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return d.decode(QByteArrayView(p, n));
    }
    return QString::fromUtf8(p, n);
}

int LegaTesto(sqlite3_stmt* st, int i, const QString& testo, QByteArray& tieni)
{
    // Only a null QString binds Null; an empty, non-null one binds a text of zero length.
    if (testo.isNull()) return sqlite3_bind_null(st, i);
    // SQLITE_STATIC makes the engine read these bytes in place, so the caller's buffer must
    // outlive every step of the statement.
    tieni = Utf8(testo);
    return sqlite3_bind_text64(st, i, tieni.constData(), sqlite3_uint64(tieni.size()), SQLITE_STATIC, SQLITE_UTF8);
}

QVariant ValoreColonna(sqlite3_stmt* st, int i)
{
    switch (sqlite3_column_type(st, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, i));
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        // The byte count is read after sqlite3_column_text, so it is the length of the UTF-8 form
        // just fetched.
        return QVariant(TestoDaUtf8(p, sqlite3_column_bytes(st, i)));
    }
    case SQLITE_BLOB: {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        return QVariant(QByteArray(p, sqlite3_column_bytes(st, i)));
    }
    default: return QVariant();
    }
}

// ===========================================================================
// Istruzione

Istruzione::Istruzione(const Database::Stato& s, const QString& sql) : m_h(s.handle)
{
    // A null handle means the connection is not open; the length handed to the engine is in bytes,
    // two per UTF-16 unit.
    if (!m_h)
        Errore_(errdb::kDatabaseChiuso, QStringLiteral("Oggetto non valido o non più impostato: archivio non aperto."));
    // The statement's own text goes as UTF-16, as the driver's did: a text
    // inside it is never at its start, where a byte-order mark is looked for.
    if (sqlite3_prepare16_v2(m_h, sql.utf16(), int(sql.size()) * 2, &m_st, nullptr) != SQLITE_OK) Fallisce();
}

Istruzione::~Istruzione()
{
    if (m_st) sqlite3_finalize(m_st);
}

Istruzione::Istruzione(Istruzione&& o) noexcept
    : m_h(o.m_h), m_st(o.m_st), m_passo(o.m_passo), m_testi(std::move(o.m_testi))
{
    // The moved-from object loses its statement, so its destructor finalises nothing.
    o.m_st = nullptr;
    o.m_passo = Ferma;
}

Istruzione& Istruzione::operator=(Istruzione&& o) noexcept
{
    if (this != &o) {
        // The statement held until now is finalised before this object takes the other's.
        if (m_st) sqlite3_finalize(m_st);
        m_h = o.m_h;
        m_st = o.m_st;
        m_passo = o.m_passo;
        m_testi = std::move(o.m_testi);
        o.m_st = nullptr;
        o.m_passo = Ferma;
    }
    return *this;
}

void Istruzione::Fallisce(const QString& perche)
{
    // Message and code are read before the reset, so they describe the failure itself; a reason
    // given by the caller carries no engine code.
    const QString testo = perche.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(m_h)) : QString();
    const int codice = perche.isEmpty() ? sqlite3_extended_errcode(m_h) : -1;
    // The reset leaves the statement holding nothing of the file, and lets it run again.
    if (m_st) sqlite3_reset(m_st);
    m_passo = Ferma;
    throw ErroreDaSql(QSqlError(perche.isEmpty() ? QStringLiteral("Unable to execute statement") : perche, testo,
                                QSqlError::StatementError, codice < 0 ? QString() : QString::number(codice)));
}

void Istruzione::Esegui(const QVariantList& valori)
{
    // Set first, so a run that fails part-way yields no rows to Avanti.
    m_passo = Ferma;
    if (!m_st) return;  // a text of blanks or comments: nothing to run
    sqlite3_reset(m_st);
    // A value left out is never run as a Null ("SET cNomeAN = ?" from a
    // command file would empty every name).
    if (const int attesi = sqlite3_bind_parameter_count(m_st); attesi != valori.size())
        Fallisce(QStringLiteral("numero di valori errato per l'istruzione: attesi %1 (\"?\" o parametri), dati %2")
                     .arg(attesi)
                     .arg(valori.size()));
    // There is one buffer per value; each one is reassigned on every run, which keeps the bytes of
    // texts and blobs alive until the next Esegui.
    m_testi.resize(size_t(valori.size()));
    for (int i = 0; i < valori.size(); ++i) {
        const QVariant& v = valori.at(i);
        const int n = i + 1;
        int rc;
        switch (v.typeId()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr: rc = sqlite3_bind_null(m_st, n); break;
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Long:
        // Booleans and every integer width bind as 64-bit integers; true binds 1.
        case QMetaType::ULong: rc = sqlite3_bind_int64(m_st, n, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(m_st, n, v.toDouble()); break;
        case QMetaType::QString:
            rc = LegaTesto(m_st, n, *static_cast<const QString*>(v.constData()), m_testi[size_t(i)]);
            break;
        case QMetaType::QByteArray: {
            QByteArray& b = m_testi[size_t(i)];
            b = *static_cast<const QByteArray*>(v.constData());
            // A null byte array binds Null, while an empty non-null one binds a blob of zero
            // length.
            rc = b.isNull() ? sqlite3_bind_null(m_st, n)
                            : sqlite3_bind_blob64(m_st, n, b.constData(), sqlite3_uint64(b.size()), SQLITE_STATIC);
            break;
        }
        case QMetaType::QDateTime:
            rc = LegaTesto(m_st, n, v.toDateTime().toString(Qt::ISODateWithMs), m_testi[size_t(i)]);
            break;
        // Any other type is bound as the text QVariant::toString gives for it.
        default: rc = LegaTesto(m_st, n, v.toString(), m_testi[size_t(i)]); break;
        }
        if (rc != SQLITE_OK) Fallisce();
    }
    const int rc = sqlite3_step(m_st);
    // The first step happens here, so a change is made even if Avanti is never called; a row found
    // waits in RigaPronta.
    if (rc == SQLITE_ROW)
        m_passo = RigaPronta;
    else if (rc != SQLITE_DONE)
        Fallisce();
}

bool Istruzione::Avanti()
{
    switch (m_passo) {
    case Ferma: return false;
    // The first call returns the row already fetched by Esegui without stepping again.
    case RigaPronta: m_passo = Scorre; return true;
    case Scorre: break;
    }
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW) return true;
    // Once past the last row, or after a failure, later calls return false without touching the
    // engine.
    m_passo = Ferma;
    if (rc != SQLITE_DONE) Fallisce();
    return false;
}

int Istruzione::Colonne() const { return m_st ? sqlite3_column_count(m_st) : 0; }

QString Istruzione::NomeColonna(int colonna) const
{
    // Named as the driver names them, without double quotes.
    const char* nome = sqlite3_column_name(m_st, colonna);
    // Every double quote is removed, so a column named "Nome" comes back as Nome; a null name
    // gives an empty text.
    return TestoDaUtf8(nome, nome ? qsizetype(std::strlen(nome)) : 0).remove(u'"');
}

// sqlite3_changes counts the rows of the connection's latest change, which need not be this
// statement's.
int Istruzione::RigheToccate() const { return m_h ? sqlite3_changes(m_h) : 0; }
qint64 Istruzione::UltimoInserito() const { return m_h ? sqlite3_last_insert_rowid(m_h) : 0; }

void Istruzione::Finisci()
{
    // The bindings stay in place, but reading more rows takes a new Esegui.
    if (m_st) sqlite3_reset(m_st);
    m_passo = Ferma;
}

}  // namespace dbi

}  // namespace obx
