#pragma once

#include "platform/Prompt.h"

#include <QList>
#include <QStringList>
#include <optional>

// Prompt handler for tests: records every text shown and answers questions
// and file choices from queues set beforehand (Yes / empty when none left).
class ScriptedPrompt : public PromptHandler {
public:
    struct Shown {
        QString text;
        QString caption;
        Icon icon;
    };

    // Installs a fresh scripted prompt as the program's handler and returns it.
    static ScriptedPrompt* install();

    QList<Shown> shown;
    QList<bool> answers;
    QStringList files;
    QList<Unsaved> unsavedAnswers; // Discard when none left
    // Typed passwords; std::nullopt (or none left) cancels.  A password
    // question is recorded in shown with the Question icon.
    QList<std::optional<QString>> passwords;

    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    QStringList texts() const;

    void message(QWidget*, const QString& text, const QString& caption, Icon icon) override;
    bool question(QWidget*, const QString& text, const QString& caption, bool) override;
    Unsaved unsaved(QWidget*, const QString& text, const QString& caption) override;
    QString openFile(QWidget*, const QString& caption, const QString&, const QString&) override;
    QString saveFile(QWidget*, const QString& caption, const QString&, const QString&) override;
    QString folder(QWidget*, const QString& caption, const QString&) override;
    std::optional<QString> password(QWidget*, const QString& text, const QString& caption) override;

private:
    QString nextFile(const QString& caption);
};
