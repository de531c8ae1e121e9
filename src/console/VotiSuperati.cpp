/*
 * Marks earlier votes of an act, and the events closing them, as annulled once a newer vote
 * replaces them, and can snapshot and restore those marks. FiltroVoti and FiltroChiusure build the
 * shared WHERE clauses and their bound values, and both can be limited to rows from a sitting's
 * start. The two marking functions apply these filters to every row except the new one, taking the
 * start from the scope that MarcaturaNellaSeduta holds. FotografaNote reads the notes through the
 * same filters, and RipristinaNote writes them back, leaving marked only the superseded votes and
 * the closings that belong to them.
 */
#include "console/VotiSuperati.h"

#include <algorithm>

#include "console/Registri.h"
#include "shell/Globali.h"
#include "shell/NotaVoto.h"

namespace obx {

QDateTime InizioSeduta()
{
    QDateTime d;
    try {
        // The latest opening only, straight from the index on kind and time.
        Recordset rs = dbArchivio.OpenQuery(QStringLiteral("SELECT TOP 1 dDataOraEV FROM ") + cTabelle[3] +
                                            QStringLiteral(" WHERE cTipoEventoEV = 'A' ORDER BY dDataOraEV DESC;"));
        // With no opening event, or on an error that has been shown, the result stays invalid,
        // which later means "no sitting limit".
        if (!rs.Eof()) d = rs.Field(QStringLiteral("dDataOraEV")).toDateTime();
        rs.Close();
    } catch (const Errore& e) {
        MostraErrore(e);
    }
    return d;
}

// The values bind in clause order: delibera, then cTipo, then the optional start; callers append
// their own values after these.
Filtro FiltroVoti(const QString& cTipo, int delibera, const QDateTime& dInizioSeduta)
{
    // A test or annulled vote is no vote to supersede: it keeps its mark.
    Filtro f{QStringLiteral("iCodLeggeVT = ? and cPaleseVT = ? and ") + CondizioneVotoConEsito(), {delibera, cTipo}};
    // A vote without its opening time, or opened before the sitting, is
    // not of the sitting (RipristinaNote's own rule).
    if (dInizioSeduta.isValid()) {
        // An invalid start adds no date condition, so rows from any time match.
        f.sql += QStringLiteral(" and dDataOraIniVT >= ?");
        f.valori << dInizioSeduta;
    }
    return f;
}

Filtro FiltroChiusure(int delibera, const QDateTime& dInizioSeduta)
{
    Filtro f{QStringLiteral("cTipoEventoEV = 'T' and iDeliberaEV = ?"), {delibera}};
    // A vote is closed after it opened: the closing of a vote of the
    // sitting is dated within the sitting.
    if (dInizioSeduta.isValid()) {
        f.sql += QStringLiteral(" and dDataOraEV >= ?");
        f.valori << dInizioSeduta;
    }
    return f;
}

namespace {

// Invalid until a MarcaturaNellaSeduta sets it, so marking outside such a scope is not limited to
// a sitting.
QDateTime g_inizioMarcatura;

}  // namespace

MarcaturaNellaSeduta::MarcaturaNellaSeduta(const QDateTime& dInizio) : m_prima(g_inizioMarcatura)
{
    // The previous start is kept in m_prima and restored by the destructor, so scopes nest only if
    // they end in reverse order.
    g_inizioMarcatura = dInizio;
}

MarcaturaNellaSeduta::~MarcaturaNellaSeduta() { g_inizioMarcatura = m_prima; }

QDateTime MarcaturaNellaSeduta::Inizio() { return g_inizioMarcatura; }

void SegnaVotiSuperati(const QString& cTipo, int delibera, int codice)
{
    Filtro f = FiltroVoti(cTipo, delibera, g_inizioMarcatura);
    // The excluded code binds last, matching the "<> ?" placed at the end of the statement. There
    // is no try here, so a failed update reaches the caller.
    f.valori << codice;
    dbArchivio.Execute(QStringLiteral("UPDATE ") + cTabelle[4] +
                           QStringLiteral(" SET cNotaVotoVT = 'Votazione Annullata' WHERE ") + f.sql +
                           QStringLiteral(" and lCodiceVT <> ?;"),
                       f.valori);
}

void SegnaChiusureSuperate(int delibera, int codice)
{
    Filtro f = FiltroChiusure(delibera, g_inizioMarcatura);
    f.valori << codice;
    dbArchivio.Execute(QStringLiteral("UPDATE ") + cTabelle[3] +
                           QStringLiteral(" SET cExtraDescEV = 'Votazione Annullata' WHERE ") + f.sql +
                           QStringLiteral(" and lCodiceEV <> ?;"),
                       f.valori);
}

// On a read error the error is shown, and whatever rows were read before it are returned.
NoteVoti FotografaNote(const QString& cTipo, int delibera, const QDateTime& dInizioSeduta)
{
    NoteVoti n;
    try {
        const Filtro fv = FiltroVoti(cTipo, delibera, dInizioSeduta);
        Recordset rs =
            dbArchivio.OpenQuery(QStringLiteral("SELECT lCodiceVT, cNotaVotoVT, dDataOraIniVT, iDeliberaVT FROM ") +
                                     cTabelle[4] + QStringLiteral(" WHERE ") + fv.sql + u';',
                                 fv.valori);
        for (; !rs.Eof(); rs.MoveNext())
            n.voti.push_back({rs.Field(QStringLiteral("lCodiceVT")).toInt(), rs.Field(QStringLiteral("cNotaVotoVT")),
                              rs.Field(QStringLiteral("dDataOraIniVT")).toDateTime(),
                              rs.Field(QStringLiteral("iDeliberaVT")).toInt()});
        rs.Close();
        const Filtro fe = FiltroChiusure(delibera, dInizioSeduta);
        Recordset re =
            dbArchivio.OpenQuery(QStringLiteral("SELECT lCodiceEV, cExtraDescEV, dDataOraEV, lCodVotoEV FROM ") +
                                     cTabelle[3] + QStringLiteral(" WHERE ") + fe.sql + u';',
                                 fe.valori);
        for (; !re.Eof(); re.MoveNext())
            n.eventi.push_back({re.Field(QStringLiteral("lCodiceEV")).toInt(), re.Field(QStringLiteral("cExtraDescEV")),
                                re.Field(QStringLiteral("dDataOraEV")).toDateTime(), delibera,
                                re.Field(QStringLiteral("lCodVotoEV")).toInt()});
        re.Close();
    } catch (const Errore& e) {
        MostraErrore(e);
    }
    return n;
}

void RipristinaNote(const NoteVoti& note, bool xSupera, bool xImmEsec, const QDateTime& dInizioSeduta)
{
    auto nellaSeduta = [&](const QDateTime& d) {
        // Without a start, every date counts as inside the sitting; with one, a row without a date
        // does not.
        return !dInizioSeduta.isValid() || (d.isValid() && d >= dInizioSeduta);
    };
    std::vector<int> superati;  // the votes that stay marked
    try {
        for (const NotaSalvata& v : note.voti) {
            // A negative iDelibera marks the immediate-execution vote; e.g. with xImmEsec true, a
            // vote of -5 counts as the same vote, while one of 5 gets its note back.
            const bool stessoVoto = (v.iDelibera < 0) == xImmEsec;
            // With xSupera false, no vote stays marked and every saved note is written back.
            if (xSupera && stessoVoto && nellaSeduta(v.dData)) {
                superati.push_back(v.iCodice);
                continue;
            }
            dbArchivio.Execute(QStringLiteral("UPDATE ") + cTabelle[4] +
                                   QStringLiteral(" SET cNotaVotoVT = ? WHERE lCodiceVT = ?;"),
                               {v.vNota, v.iCodice});
        }
        // A closing event follows the vote it closes: another kind's vote,
        // the other of the act's two votes, an earlier sitting's or no vote
        // at all gets its note back.
        for (const NotaSalvata& v : note.eventi) {
            // A closing with vote code 0 always gets its note back.
            if (v.iVoto != 0 && std::find(superati.begin(), superati.end(), v.iVoto) != superati.end()) continue;
            dbArchivio.Execute(QStringLiteral("UPDATE ") + cTabelle[3] +
                                   QStringLiteral(" SET cExtraDescEV = ? WHERE lCodiceEV = ?;"),
                               {v.vNota, v.iCodice});
        }
    } catch (const Errore& e) {
        // A failed write ends both loops, and rows written before it keep their restored notes.
        ScritturaFallita(e);
    }
}

}  // namespace obx
