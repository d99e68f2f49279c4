#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

// The one seam through which the program shows messages, asks questions and
// lets the user choose files or folders.  Windows never call QMessageBox or
// QFileDialog directly, so tests can answer and read what was shown.
class PromptHandler {
public:
    enum class Icon { None, Information, Warning, Critical, Question };
    enum class Unsaved { Save, Discard, Stay };
    virtual ~PromptHandler() = default;
    virtual void message(QWidget* parent, const QString& text, const QString& caption,
                         Icon icon) = 0;
    // Yes/No question; returns true for Yes.
    virtual bool question(QWidget* parent, const QString& text, const QString& caption,
                          bool defaultYes) = 0;
    // Closing with unsaved changes: save them, discard them, or stay.  The
    // default asks a Yes/No question (Yes saves) for handlers without a
    // third answer.
    virtual Unsaved unsaved(QWidget* parent, const QString& text, const QString& caption) {
        return question(parent, text, caption, true) ? Unsaved::Save : Unsaved::Discard;
    }
    // Empty result means the user cancelled.
    virtual QString openFile(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& caption, const QString& dir,
                             const QString& filter) = 0;
    virtual QString folder(QWidget* parent, const QString& caption, const QString& dir) = 0;
    // Asks for a password in a masked field; std::nullopt when the user
    // cancelled.  A handler that cannot ask (no window, no terminal) cancels.
    virtual std::optional<QString> password(QWidget* /*parent*/, const QString& /*text*/,
                                            const QString& /*caption*/) {
        return std::nullopt;
    }
};

namespace prompt {
using Icon = PromptHandler::Icon;
using Unsaved = PromptHandler::Unsaved;

void info(QWidget* parent, const QString& text, const QString& caption = QString());
void warning(QWidget* parent, const QString& text, const QString& caption = QString());
void error(QWidget* parent, const QString& text, const QString& caption = QString());
void message(QWidget* parent, const QString& text, const QString& caption, Icon icon);
bool question(QWidget* parent, const QString& text, const QString& caption,
              bool defaultYes = true);
Unsaved unsaved(QWidget* parent, const QString& text, const QString& caption);
QString openFile(QWidget* parent, const QString& caption, const QString& dir = QString(),
                 const QString& filter = QString());
QString saveFile(QWidget* parent, const QString& caption, const QString& dir = QString(),
                 const QString& filter = QString());
QString folder(QWidget* parent, const QString& caption, const QString& dir = QString());
std::optional<QString> password(QWidget* parent, const QString& text, const QString& caption);

// Caption of a message shown without one (the program's title).
void setDefaultCaption(const QString& caption);

// Replaces the handler (tests); nullptr restores the dialog-based one.
void setHandler(std::unique_ptr<PromptHandler> handler);
PromptHandler& handler();
} // namespace prompt
