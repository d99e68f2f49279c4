#include "platform/Prompt.h"

#include "platform/TitledMessageBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace {

QString& defaultCaption() {
    static QString caption;
    return caption;
}

class DialogPrompt : public PromptHandler {
public:
    void message(QWidget* parent, const QString& text, const QString& caption,
                 Icon icon) override {
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        switch (icon) {
        case Icon::Information: shown = QMessageBox::Information; break;
        case Icon::Warning: shown = QMessageBox::Warning; break;
        case Icon::Critical: shown = QMessageBox::Critical; break;
        case Icon::Question: shown = QMessageBox::Question; break;
        case Icon::None: break;
        }
        TitledMessageBox box(shown, caption.isEmpty() ? defaultCaption() : caption, text,
                             QMessageBox::Ok, parent);
        box.exec();
    }
    bool question(QWidget* parent, const QString& text, const QString& caption,
                  bool defaultYes) override {
        TitledMessageBox box(QMessageBox::Question, caption, text,
                             QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    Unsaved unsaved(QWidget* parent, const QString& text, const QString& caption) override {
        TitledMessageBox box(QMessageBox::Question,
                             caption.isEmpty() ? defaultCaption() : caption, text,
                             QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                             parent);
        box.setDefaultButton(QMessageBox::Save);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Save: return Unsaved::Save;
        case QMessageBox::Discard: return Unsaved::Discard;
        default: return Unsaved::Stay;
        }
    }
    QString openFile(QWidget* parent, const QString& caption, const QString& dir,
                     const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, dir, filter);
    }
    QString saveFile(QWidget* parent, const QString& caption, const QString& dir,
                     const QString& filter) override {
        return QFileDialog::getSaveFileName(parent, caption, dir, filter);
    }
    QString folder(QWidget* parent, const QString& caption, const QString& dir) override {
        return QFileDialog::getExistingDirectory(parent, caption, dir);
    }
    std::optional<QString> password(QWidget* parent, const QString& text,
                                    const QString& caption) override {
        QInputDialog box(parent);
        box.setWindowTitle(caption.isEmpty() ? defaultCaption() : caption);
        box.setLabelText(text);
        box.setTextEchoMode(QLineEdit::Password);
        box.setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
        if (box.exec() != QDialog::Accepted)
            return std::nullopt;
        return box.textValue();
    }
};

std::unique_ptr<PromptHandler>& current() {
    static std::unique_ptr<PromptHandler> h = std::make_unique<DialogPrompt>();
    return h;
}

} // namespace

namespace prompt {

void setHandler(std::unique_ptr<PromptHandler> h) {
    current() = h ? std::move(h) : std::make_unique<DialogPrompt>();
}

PromptHandler& handler() { return *current(); }

void setDefaultCaption(const QString& caption) { defaultCaption() = caption; }

void message(QWidget* parent, const QString& text, const QString& caption, Icon icon) {
    handler().message(parent, text, caption, icon);
}
void info(QWidget* parent, const QString& text, const QString& caption) {
    message(parent, text, caption, Icon::Information);
}
void warning(QWidget* parent, const QString& text, const QString& caption) {
    message(parent, text, caption, Icon::Warning);
}
void error(QWidget* parent, const QString& text, const QString& caption) {
    message(parent, text, caption, Icon::Critical);
}
bool question(QWidget* parent, const QString& text, const QString& caption, bool defaultYes) {
    return handler().question(parent, text, caption, defaultYes);
}
Unsaved unsaved(QWidget* parent, const QString& text, const QString& caption) {
    return handler().unsaved(parent, text, caption);
}
QString openFile(QWidget* parent, const QString& caption, const QString& dir,
                 const QString& filter) {
    return handler().openFile(parent, caption, dir, filter);
}
QString saveFile(QWidget* parent, const QString& caption, const QString& dir,
                 const QString& filter) {
    return handler().saveFile(parent, caption, dir, filter);
}
QString folder(QWidget* parent, const QString& caption, const QString& dir) {
    return handler().folder(parent, caption, dir);
}
std::optional<QString> password(QWidget* parent, const QString& text, const QString& caption) {
    return handler().password(parent, text, caption);
}

} // namespace prompt
