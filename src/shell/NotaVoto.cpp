/*
 * Applies and reads the marks in a vote's note that set test and annulled votes apart from valid
 * ones, and builds the SQL filter that keeps only valid votes.
 */
#include "shell/NotaVoto.h"

namespace obx {

namespace {

bool CominciaConMarca(const QString& nota) { return nota.startsWith(kNotaProva) || nota.startsWith(kNotaNulla); }

}  // namespace

QString NotaSecondoEsito(const QString& nota, int parte, GenereVoto esito)
{
    QString testo = nota.left(parte);
    const QString resto = nota.mid(parte);
    switch (esito) {
    case GenereVoto::Valido:
        if (!CominciaConMarca(testo)) return nota;
        testo = u' ' + testo;
        break;
    case GenereVoto::Prova: testo = kNotaProva + u' ' + testo; break;
    case GenereVoto::Nullo: testo = kNotaNulla + u' ' + testo; break;
    }
    // The free part is cut and padded back to exactly `parte` characters, so the rest keeps its
    // position. Example: with parte 20 and the text "ABC", a Prova vote gives "Prova Votazione ABC
    // " followed by the rest.
    return testo.left(parte).leftJustified(parte, u' ') + resto;
}

GenereVoto GenereDaNota(const QString& nota)
{
    if (nota.startsWith(kNotaProva)) return GenereVoto::Prova;
    if (nota.startsWith(kNotaNulla)) return GenereVoto::Nullo;
    return GenereVoto::Valido;
}

QString CondizioneVotoConEsito()
{
    // Both marks are 15 characters long.
    static_assert(sizeof("Prova Votazione") == sizeof("Votazione Nulla"));
    return QStringLiteral("substr(coalesce(cNotaVotoVT, ''), 1, %1) NOT IN ('%2', '%3')")
        .arg(kNotaProva.size())
        .arg(kNotaProva, kNotaNulla);
}

}  // namespace obx
