/*
 * Implements the test prompt handler: each message, question, password and file choice is appended
 * to shown, and answers are taken from the front of the queues the test fills. Empty queues give
 * the defaults Yes, Discard, an empty path and a cancelled password. install hands the handler to
 * prompt::setHandler and returns a raw pointer so the test can script and read it.
 */
#include "ScriptedPrompt.h"

ScriptedPrompt* ScriptedPrompt::install() {
    auto p = std::make_unique<ScriptedPrompt>();
    // The raw pointer is read before p is moved.
    ScriptedPrompt* raw = p.get();
    prompt::setHandler(std::move(p));
    return raw;
}

QStringList ScriptedPrompt::texts() const {
    QStringList out;
    for (const auto& s : shown)
        out << s.text;
    return out;
}

void ScriptedPrompt::message(QWidget*, const QString& text, const QString& caption, Icon icon) {
    shown.append({text, caption, icon});
}

bool ScriptedPrompt::question(QWidget*, const QString& text, const QString& caption, bool) {
    shown.append({text, caption, Icon::Question});
    // Answers are used first to last: {true, false} gives Yes, then No, then Yes by default.
    return answers.isEmpty() ? true : answers.takeFirst();
}

PromptHandler::Unsaved ScriptedPrompt::unsaved(QWidget*, const QString& text,
                                               const QString& caption) {
    shown.append({text, caption, Icon::Question});
    return unsavedAnswers.isEmpty() ? Unsaved::Discard : unsavedAnswers.takeFirst();
}

QString ScriptedPrompt::nextFile(const QString& caption) {
    // File choices are recorded with empty text and no icon, so texts() lists an empty string for
    // each of them.
    shown.append({QString(), caption, Icon::None});
    return files.isEmpty() ? QString() : files.takeFirst();
}

QString ScriptedPrompt::openFile(QWidget*, const QString& caption, const QString&,
                                 const QString&) {
    return nextFile(caption);
}
QString ScriptedPrompt::saveFile(QWidget*, const QString& caption, const QString&,
                                 const QString&) {
    return nextFile(caption);
}
QString ScriptedPrompt::folder(QWidget*, const QString& caption, const QString&) {
    return nextFile(caption);
}

std::optional<QString> ScriptedPrompt::password(QWidget*, const QString& text,
                                                const QString& caption) {
    shown.append({text, caption, Icon::Question});
    return passwords.isEmpty() ? std::nullopt : passwords.takeFirst();
}
