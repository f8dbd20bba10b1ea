// The find command with its beep and its message box recorded instead of shown.
#pragma once

#include "app/FindCommand.h"

#include <QStringList>

class TWatchedFindCommand : public TFindCommand {
public:
    int beeps = 0;
    QStringList messages;

protected:
    void Beep() override { ++beeps; }
    void ShowNotFound(const QString& message) override { messages << message; }
};
