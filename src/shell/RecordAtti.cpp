/*
 * Builds, reads, writes and deletes the rows of the acts table (cTabelle[5] in dbArchivio); each
 * row is an act at one level of a tree of at most kLivelliAlbero levels. The tree is held twice.
 * cTreeKeyLG has one segment of kSegmentoChiave characters per level, a type letter followed by
 * the identifier. cParametriLG has the act's own type, its state, and then the type letter of each
 * level down to the act. ComponeAtto derives a new row from its parent's RecordAtto, read by
 * CercaAtto or CercaAttoSuperiore; SalvaAtto stores it once its key is found unique, and
 * NodoDiAtto turns a row into a tree-view node whose keys follow the same segments.
 */
#include "shell/RecordAtti.h"

#include <algorithm>

#include "platform/Database.h"
#include "platform/Dialoghi.h"
#include "platform/Testo.h"
#include "shell/AlberoAtti.h"
#include "shell/Campi.h"
#include "shell/Globali.h"

namespace obx {

namespace {

// cParametriLG is kept exactly this long, with '?' filling the places after the act's own level.
constexpr int kLarghezzaParametri = 12;
// The identifier fills a key segment except for its first character, the type letter.
constexpr int kLarghezzaId = kSegmentoChiave - 1;
constexpr int kLarghezzaNumero = 16;
// Every event text is padded or cut to this width.
constexpr int kLarghezzaEvento = 24;

QString SenzaSpazi(QString s) { return s.remove(u' '); }

// Type letter of the act at level k (1..6) on the path held by cParametri.
QString TipoLivello(const QString& cParametri, int k) { return cParametri.mid(k + 1, 1); }

// Identifier at level k (1..6) held in the tree key, without blanks.
QString IdChiave(const QString& cTreeKey, int k)
{
    // Segment k starts at (k-1)*kSegmentoChiave; skipping its type letter leaves the identifier.
    return TrimSpazi(cTreeKey.mid((k - 1) * kSegmentoChiave + 1, kLarghezzaId));
}

// Whether the grammar admits more than one type at level k under that parent.
bool PiuTipi(int k, const QString& cTipoPadre) { return TipiAmmessi(k, cTipoPadre, QString()).size() > 1; }

}  // namespace

// Slots: 0 code, 1 parameters, 2..6 the identifiers of levels 1..5, 7 number, 8 root code, 9 event
// text, 10 tree key. ComponeAtto reads the parent through these indices and only needs the levels
// above the new act, which never include level 6.
RecordAtto LeggeRecordAtto(const Recordset& rs)
{
    RecordAtto r;
    auto campo = [&](const char* nome, const QString& predefinito = QString()) {
        return LeggeCampo(rs.Field(QString::fromLatin1(nome)), 0, predefinito);
    };
    r[0] = campo("iCodLeggeLG", QStringLiteral("0"));
    r[1] = campo("cParametriLG");
    for (int k = 1; k <= 5; ++k) r[k + 1] = LeggeCampo(rs.Field(CampoIDLivello(k)), 0, QString());
    r[7] = campo("cNumeroAttoLG");
    r[8] = campo("iRadiceLeggeLG", QStringLiteral("0"));
    r[9] = campo("cDescEventoLG");
    r[10] = campo("cTreeKeyLG");
    return r;
}

// cRecord is cleared first, so a miss hands back an empty record rather than the previous one.
bool CercaAtto(int iCodice, RecordAtto& cRecord)
{
    cRecord = RecordAtto{};
    Recordset rs =
        dbArchivio.OpenQuery(QStringLiteral("SELECT * FROM %1 WHERE iCodLeggeLG = ?").arg(cTabelle[5]), {iCodice});
    const bool trovato = !rs.Eof();
    if (trovato) cRecord = LeggeRecordAtto(rs);
    rs.Close();
    return trovato;
}

bool CercaAttoSuperiore(int iCodice, const QString& cTreeKey, RecordAtto& cRecord)
{
    // The parent is taken only when the code is not 0, the row exists, and its stored key still
    // equals cTreeKey ignoring trailing blanks; a parent deleted or re-keyed since it was picked
    // is refused.
    if (iCodice != 0 && CercaAtto(iCodice, cRecord) && RTrimSpazi(cRecord[10]) == RTrimSpazi(cTreeKey)) return true;
    cRecord = RecordAtto{};
    return false;
}

void AvvisaAttoSuperioreAssente()
{
    UI().MsgBox(QStringLiteral("L'Atto superiore non è più in archivio:\r\nnuovo Atto non registrato"), vbCritical,
                kTitoloOBX);
}

int NuovoCodiceAtto()
{
    Recordset rs =
        dbArchivio.OpenQuery(QStringLiteral("SELECT iCodLeggeLG FROM %1 ORDER BY iCodLeggeLG DESC").arg(cTabelle[5]));
    // The new code is the highest code plus one, and 1 on an empty table; a code freed by deleting
    // the top row is handed out again.
    const int codice = rs.Eof() ? 1 : rs.Field(QStringLiteral("iCodLeggeLG")).toInt() + 1;
    rs.Close();
    return codice;
}

QString DescrizioneAtto(const QString& cParametri, int iLivello, const QString& cNumero, const QString& cTreeKey)
{
    // Level 1 gives the type label and the number without blanks. Each deeper level adds cSepara,
    // the type label only where the grammar left a choice of types, and the identifier without
    // blanks.
    QString testo = TipoAtto(TipoLivello(cParametri, 1), 0) + u' ' + SenzaSpazi(cNumero);
    for (int k = 2; k <= iLivello && k <= kLivelliAlbero; ++k) {
        testo += cSepara;
        const QString tipo = TipoLivello(cParametri, k);
        if (PiuTipi(k, TipoLivello(cParametri, k - 1))) testo += TipoAtto(tipo, 0) + u' ';
        testo += SenzaSpazi(IdChiave(cTreeKey, k));
    }
    return testo;
}

QString TestoEventoAtto(const QString& cParametri, int iLivello, const QString& cNumero, const QString& cTreeKey)
{
    QString testo = DescrizioneAtto(cParametri, iLivello, cNumero, cTreeKey);
    // Blanks are dropped only past level 1 and only when the text would be cut at 24 characters,
    // so deeper identifiers keep more room; a level-1 text is cut as it is.
    if (iLivello > 1 && testo.size() > kLarghezzaEvento) testo = SenzaSpazi(testo);
    return PadTaglia(testo, kLarghezzaEvento);
}

// The levels 2..iLivello of the console's texts: cSepara, the type's label
// where there was a choice, the identifier trimmed (inner blanks kept).
QString LivelliConsole(const QString& cParametri, int iLivello, const QString& cTreeKey)
{
    QString testo;
    for (int k = 2; k <= iLivello && k <= kLivelliAlbero; ++k) {
        testo += cSepara;
        const QString tipo = TipoLivello(cParametri, k);
        if (PiuTipi(k, TipoLivello(cParametri, k - 1))) testo += TipoAtto(tipo, 0) + u' ';
        testo += IdChiave(cTreeKey, k);
    }
    return testo;
}

QString TestoEventoAttoConsole(const QString& cParametri, int iLivello, const QString& cNumero, const QString& cTreeKey)
{
    // The console's form puts the number before the type label and keeps the inner blanks of the
    // identifiers.
    QString testo = TrimSpazi(cNumero) + u' ' + TipoAtto(TipoLivello(cParametri, 1), 0) +
                    LivelliConsole(cParametri, iLivello, cTreeKey);
    if (iLivello > 1 && testo.size() > kLarghezzaEvento) testo = SenzaSpazi(testo);
    return PadTaglia(testo, kLarghezzaEvento);
}

QString VoceListaAtti(const QString& cParametri, const QString& cNumero, const QString& cTreeKey, int iCodice)
{
    int livello = 1;
    while (livello < kLivelliAlbero) {
        const QString t = TipoLivello(cParametri, livello + 1);
        if (t.isEmpty() || t == u"?" || t == u" ") break;
        ++livello;
    }
    return TipoAtto(TipoLivello(cParametri, 1), 0) + u' ' + TrimSpazi(cNumero) +
           LivelliConsole(cParametri, livello, cTreeKey) + QStringLiteral(" [") +
           Formato(iCodice, QStringLiteral("######")) + u']';
}

RigaAtto ComponeAtto(const RecordAtto& cPercorso, int iLivello, const QString& cTipo, QChar cStato, int iCodice,
                     const QString& cId, const QString& cNumero, const QString& cDescrizione)
{
    RigaAtto r;
    r.iLivello = iLivello;
    r.iCodLeggeLG = iCodice;
    const QString tipo = cTipo.left(1);

    // Identifiers: the path's above the act, its own, blanks below.
    QString proprio = TrimSpazi(cId);
    // A blank identifier is computed by CalcolaIDLegge from the parent's tree key, which is empty
    // at level 1; a given identifier is padded or cut to the identifier width.
    if (proprio.isEmpty())
        proprio = CalcolaIDLegge(iLivello > 1 ? cPercorso[10] : QString(), tipo, iLivello);
    else
        proprio = PadTaglia(proprio, kLarghezzaId);
    // cID is indexed 1..kLivelliAlbero, and the levels below the act hold blanks of identifier
    // width, because the row stores one identifier per level.
    for (int k = 1; k <= kLivelliAlbero; ++k) {
        if (k < iLivello)
            r.cID[k] = TrimSpazi(cPercorso[k + 1]);
        else if (k == iLivello)
            r.cID[k] = proprio;
        else
            r.cID[k] = QString(kLarghezzaId, u' ');
    }

    r.cTreeKeyLG = ChiaveFiglio(cPercorso[10], iLivello, tipo, proprio);

    // Own type, state, the path's letters down to the act, "?" after.
    QString parametri = tipo + cStato;
    if (iLivello > 1) parametri += PadTaglia(cPercorso[1], iLivello + 1).mid(2, iLivello - 1);
    parametri += tipo;
    r.cParametriLG = (parametri + QString(kLarghezzaParametri, u'?')).left(kLarghezzaParametri);

    // Only a level-1 act has its own number and description and is its own root; deeper acts take
    // their number and root from the parent, so a whole subtree shares them.
    if (iLivello == 1) {
        r.cNumeroAttoLG = PadTaglia(TrimSpazi(cNumero), kLarghezzaNumero);
        r.cDescLeggeLG = TrimSpazi(cDescrizione) + QStringLiteral(" .");
        r.iRadiceLeggeLG = iCodice;
    } else {
        r.cNumeroAttoLG = PadTaglia(TrimSpazi(cPercorso[7]), kLarghezzaNumero);
        r.cDescLeggeLG = QStringLiteral(".");
        r.iRadiceLeggeLG = int(Val(cPercorso[8]));
    }
    // The event, display and LED names are derived last, from the finished parameters, number and
    // key.
    r.cDescEventoLG = TestoEventoAtto(r.cParametriLG, iLivello, r.cNumeroAttoLG, r.cTreeKeyLG);
    r.cNomeVideoLG = AbbreviaTesto(r.cDescEventoLG);
    r.cNomeLedLG = r.cNomeVideoLG;
    return r;
}

RigaAtto ComponeAttoConsole(const RecordAtto& cPercorso, int iLivello, const QString& cTipo, QChar cStato, int iCodice,
                            const QString& cId, const QString& cNumero)
{
    RigaAtto r = ComponeAtto(cPercorso, iLivello, cTipo, cStato, iCodice, cId, cNumero, QString());
    // These values replace the texts ComponeAtto built. The display and LED names must be
    // recomputed because they derive from the event text.
    r.cDescLeggeLG = iLivello == 1 ? QStringLiteral("n.d.") : QStringLiteral(".");
    r.cDescEventoLG = TestoEventoAttoConsole(r.cParametriLG, iLivello, r.cNumeroAttoLG, r.cTreeKeyLG);
    r.cNomeVideoLG = AbbreviaTesto(r.cDescEventoLG);
    r.cNomeLedLG = r.cNomeVideoLG;
    return r;
}

void ScriveAtto(Recordset& rs, const RigaAtto& r)
{
    rs.SetField(QStringLiteral("iCodLeggeLG"), r.iCodLeggeLG);
    for (int k = 1; k <= kLivelliAlbero; ++k) rs.SetField(CampoIDLivello(k), r.cID[k]);
    rs.SetField(QStringLiteral("cTreeKeyLG"), r.cTreeKeyLG);
    rs.SetField(QStringLiteral("cParametriLG"), r.cParametriLG);
    rs.SetField(QStringLiteral("cNumeroAttoLG"), r.cNumeroAttoLG);
    rs.SetField(QStringLiteral("cDescLeggeLG"), r.cDescLeggeLG);
    rs.SetField(QStringLiteral("iRadiceLeggeLG"), r.iRadiceLeggeLG);
    rs.SetField(QStringLiteral("cDescEventoLG"), r.cDescEventoLG);
    rs.SetField(QStringLiteral("cNomeVideoLG"), r.cNomeVideoLG);
    rs.SetField(QStringLiteral("cNomeLedLG"), r.cNomeLedLG);
}

// The row's own code is excluded, so re-saving an act with its key unchanged is not a duplicate.
bool ChiaveDuplicata(const QString& cTreeKey, int iCodice)
{
    // Keys are compared exactly (case and every character), as the tree
    // view compares its node keys; trailing blanks do not count.
    Recordset rs = dbArchivio.OpenQuery(
        QStringLiteral("SELECT iCodLeggeLG FROM %1 WHERE rtrim(cTreeKeyLG, ' ') = ? COLLATE BINARY "
                       "AND iCodLeggeLG <> ?")
            .arg(cTabelle[5]),
        {RTrimSpazi(cTreeKey), iCodice});
    const bool doppia = !rs.Eof();
    rs.Close();
    return doppia;
}

bool SalvaAtto(Recordset& rsLeggi, const RigaAtto& riga, bool xNuovo)
{
    try {
        // The check comes before AddNew or Edit, so a refused key leaves the recordset as it was.
        if (ChiaveDuplicata(riga.cTreeKeyLG, riga.iCodLeggeLG)) {
            UI().MsgBox(QStringLiteral("Chiave Duplicata"), vbCritical, kTitoloOBX);
            return false;
        }
        if (xNuovo) {
            rsLeggi.AddNew();
        } else {
            rsLeggi.Seek(QStringLiteral("="), riga.iCodLeggeLG);
            // An act that is no longer in the table fails without a message.
            if (rsLeggi.NoMatch()) return false;
            rsLeggi.Edit();
        }
        ScriveAtto(rsLeggi, riga);
        rsLeggi.Update();
        // Seeking again leaves rsLeggi positioned on the row just saved.
        rsLeggi.Seek(QStringLiteral("="), riga.iCodLeggeLG);
        return true;
    } catch (const Errore& e) {
        try {
            // A pending AddNew or Edit is cancelled before the report, and an error from the
            // cancel is ignored so that the first error is the one shown.
            if (rsLeggi.IsOpen() && rsLeggi.EditMode() != dbEditNone) rsLeggi.CancelUpdate();
        } catch (const Errore&) {
        }
        UI().MsgBox(e.Descrizione(), vbCritical, kTitoloOBX);
        return false;
    }
}

namespace {

// The act's own segments: the prefix of the keys of its subtree; empty for
// a level outside 1..6 or a blank key.
QString PrefissoSottoalbero(const QString& cTreeKey, int iLivello)
{
    if (iLivello < 1 || iLivello > kLivelliAlbero) return QString();
    // Example: at level 2 the prefix is the first 2*kSegmentoChiave characters, the segments of
    // levels 1 and 2.
    const QString prefisso = PadTaglia(cTreeKey, kLunghezzaChiave).left(iLivello * kSegmentoChiave);
    return TrimSpazi(prefisso).isEmpty() ? QString() : prefisso;
}

}  // namespace

int EliminaSottoalbero(const QString& cTreeKey, int iLivello)
{
    const QString prefisso = PrefissoSottoalbero(cTreeKey, iLivello);
    // An empty prefix is never sent, because substr(cTreeKeyLG, 1, 0) equals '' for every row that
    // has a key.
    if (prefisso.isEmpty()) return 0;
    // The act and its descendants: every key that begins with the act's own
    // segments, matched character by character.
    return dbArchivio.Execute(
        QStringLiteral("DELETE FROM %1 WHERE substr(cTreeKeyLG, 1, ?) = ? COLLATE BINARY").arg(cTabelle[5]),
        {int(prefisso.size()), prefisso});
}

// Counts the same rows that EliminaSottoalbero would delete, the act itself included.
int ContaSottoalbero(const QString& cTreeKey, int iLivello)
{
    const QString prefisso = PrefissoSottoalbero(cTreeKey, iLivello);
    if (prefisso.isEmpty()) return 0;
    Recordset rs = dbArchivio.OpenQuery(
        QStringLiteral("SELECT count(*) AS n FROM %1 WHERE substr(cTreeKeyLG, 1, ?) = ? COLLATE BINARY")
            .arg(cTabelle[5]),
        {int(prefisso.size()), prefisso});
    const int n = rs.Eof() ? 0 : rs.Field(QStringLiteral("n")).toInt();
    rs.Close();
    return n;
}

QString ControllaIdAtto(const QString& cId)
{
    // The identifier is checked trimmed, and an empty one passes; ComponeAtto then computes it.
    const QString id = TrimSpazi(cId);
    const int massimo = kSegmentoChiave - 1;
    bool controllo = false;
    for (const QChar c : id)
        if (c.category() == QChar::Other_Control || c.unicode() < 32) controllo = true;
    // The separator is refused because node keys and descriptions join identifiers with cSepara,
    // and one inside an identifier would read as two levels.
    if (id.size() > massimo || controllo || (!cSepara.isEmpty() && id.contains(cSepara)))
        return QStringLiteral("ID non valido: al massimo %1 caratteri, senza il separatore \"%2\" "
                              "e senza caratteri di controllo")
            .arg(massimo)
            .arg(cSepara);
    return QString();
}

QString ChiaveNodoAtto(const QString& cTreeKey, int iLivello)
{
    QString chiave;
    for (int k = 1; k <= iLivello && k <= kLivelliAlbero; ++k)
        chiave += cTreeKey.mid((k - 1) * kSegmentoChiave, 1) + IdChiave(cTreeKey, k) + cSepara;
    return chiave;
}

QString TestoNodoAtto(const QString& cTipoPadre, const QString& cTipo, int iLivello, const QString& cNumeroId,
                      const QString& cStato, int iOpzioni)
{
    QString testo;
    // Past level 1, where the parent's type allows several types, the text begins with what
    // TipiAmmessi returns for the act's own type.
    if (iLivello > 1 && PiuTipi(iLivello, cTipoPadre)) testo = TipiAmmessi(iLivello, cTipoPadre, cTipo);
    testo += TipoAtto(cTipo, 0) + u' ' + TrimSpazi(cNumeroId);
    // The state is shown only when bit 1 of iOpzioni is set and the state is a single letter found
    // in cLettereStati at a position that cStatiArgomento labels.
    const int pos = cStato.size() == 1 ? int(cLettereStati.indexOf(cStato.at(0))) : -1;
    if ((iOpzioni & 1) && pos >= 0 && pos < int(cStatiArgomento.size()))
        testo += QStringLiteral(" (") + cStatiArgomento[pos] + u')';
    return testo;
}

NodoAtto NodoDiAtto(const RigaAtto& riga, int iOpzioni)
{
    const int l = riga.iLivello;
    const QString tipo = riga.cParametriLG.left(1);
    // The letter at index l of the parameters is the type of level l-1, the parent's type.
    const QString tipoPadre = l > 1 ? riga.cParametriLG.mid(l, 1) : QString();
    // A level-1 node shows the act number and a deeper one its own identifier; the clamp keeps the
    // index inside cID for any level.
    const QString numeroId = l == 1 ? riga.cNumeroAttoLG : riga.cID[size_t(std::clamp(l, 1, kLivelliAlbero))];
    const QString stato = riga.cParametriLG.mid(1, 1);
    NodoAtto n;
    n.chiave = ChiaveNodoAtto(riga.cTreeKeyLG, l);
    n.chiavePadre = l > 1 ? ChiaveNodoAtto(riga.cTreeKeyLG, l - 1) : QString();
    n.testo = TestoNodoAtto(tipoPadre, tipo, l, numeroId, stato, iOpzioni);
    n.tag = TagNodoAtto(tipo, l, stato, riga.iCodLeggeLG);
    return n;
}

QString TagNodoAtto(const QString& cTipo, int iLivello, const QString& cStato, int iCodice)
{
    // Type letter, level as one character, state (a blank when there is none), and the code
    // formatted with "######".
    return cTipo.left(1) + QChar(char16_t(u'0' + iLivello)) +
           (cStato.isEmpty() ? QStringLiteral(" ") : cStato.left(1)) + Formato(iCodice, QStringLiteral("######"));
}

}  // namespace obx
