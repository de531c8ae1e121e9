// The results of one vote as the projected board's tests show them: the
// board's default bold font of 28 points, 17 voters, 11 yes, 4 no, 2
// abstentions, a quorum of 9 and the outcome, with the board of kind 5.
#pragma once

#include <QString>

#include "links/Tabellone.h"
#include "shell/Globali.h"

namespace obx::test {

inline void RisultatiDiProva()
{
    cFont[3] = QStringLiteral("MS Sans Serif,B,28");
    iTipoTAB = 5;
    oTabellone->iModelloDisplay = 5;
    cTipoVoto = QStringLiteral("P");
    iPresenti = 17;
    iFavorevoli = 11;
    iContrari = 4;
    iAstenuti = 2;
    iQuorum = {0, 0, 0, 9, 0};
    iConfigOBX = 0;
    cEsito = QStringLiteral("APPROVATA");
}

}  // namespace obx::test
