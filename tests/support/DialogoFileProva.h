// The archive's file dialog driven as the operator drives it: shown and
// active, a name typed in its name field, Return pressed there; and paths
// made comparable however they were written.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <string>

namespace obx::test {

// Shows the dialog, makes it the active window and gives its name field
// (nullptr when it has none).
inline QLineEdit* Mostra(QFileDialog* dlg)
{
    dlg->show();
    QApplication::setActiveWindow(dlg);
    return dlg->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

inline void Invio(QWidget* w)
{
    QKeyEvent giu(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &giu);
    QKeyEvent su(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w, &su);
    QApplication::processEvents();
}

// Typed at the cursor, as the keyboard does.
inline void Digita(QLineEdit* e, const QString& testo)
{
    e->setFocus();
    e->insert(testo);
    QApplication::processEvents();
}

// Typed over all the field holds, as after selecting it.
inline void Riscrive(QLineEdit* e, const QString& testo)
{
    e->setFocus();
    e->selectAll();
    e->insert(testo);
    QApplication::processEvents();
}

// The path absolute and clean, for comparisons.
inline std::string Normale(const QString& p) { return QDir::cleanPath(QFileInfo(p).absoluteFilePath()).toStdString(); }

}  // namespace obx::test
