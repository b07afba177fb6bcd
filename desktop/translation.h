#pragma once

#include <QString>

class QCoreApplication;
class QLocale;

// The program speaks German under a German locale (its captions are the Windows program's) and English under
// every other one.
void InstallTranslation(QCoreApplication& application, const QLocale& locale);

// A German caption of the design in the language installed.
QString Caption(const wchar_t* german);
