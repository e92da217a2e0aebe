#pragma once

#include <QString>

class QWidget;

// Opens the article record form in creation for the code over `appelante`
// and waits until it is left; true when the article then exists.
bool CreeArticle(QWidget* appelante, const QString& code);
