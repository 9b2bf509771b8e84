#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

#include "views/prompts.h"

namespace valta9::test {

// Records every message the window shows, answers the open and save dialogs from queues and
// lets a test act in a modal dialog of the program's own.
class FakePrompts : public Prompts {
public:
    enum class Kind { Message, Error, Information, Question };

    QString chooseDumpFile(QWidget*, const QString& folder) override {
        folders.push_back(folder);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    void message(QWidget*, const QString& text) override {
        shown.emplace_back(Kind::Message, text);
    }
    void error(QWidget*, const QString& text) override { shown.emplace_back(Kind::Error, text); }
    QString chooseSaveFile(QWidget*, const QString& folder, const QString& proposed) override {
        saveFolders.push_back(folder);
        proposals.push_back(proposed);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
    void information(QWidget*, const QString& text) override {
        shown.emplace_back(Kind::Information, text);
    }
    QString chooseTableFile(QWidget*, const QString& folder, const QString& proposed) override {
        saveFolders.push_back(folder);
        proposals.push_back(proposed);
        return tableAnswers.isEmpty() ? QString() : tableAnswers.takeFirst();
    }
    QStringList chooseDumpFiles(QWidget*, const QString& folder) override {
        folders.push_back(folder);
        return manyAnswers.isEmpty() ? QStringList() : manyAnswers.takeFirst();
    }
    // Questions are answered from `replies`, "Нет" when it is empty.
    bool ask(QWidget*, const QString& text) override {
        shown.emplace_back(Kind::Question, text);
        return !replies.isEmpty() && replies.takeFirst();
    }
    // Without `onModal` the dialog is left as if closed by its close box.
    void runModal(QDialog& dialog) override {
        ++modals;
        if (onModal) {
            onModal(dialog);
        }
    }

    [[nodiscard]] QStringList texts() const {
        QStringList out;
        for (const auto& entry : shown) {
            out << entry.second;
        }
        return out;
    }

    QStringList answers;
    QStringList folders;
    QStringList saveAnswers;
    QStringList tableAnswers;
    QList<QStringList> manyAnswers;
    QStringList saveFolders;
    QStringList proposals;
    QList<bool> replies;
    int modals = 0;
    std::function<void(QDialog&)> onModal;
    std::vector<std::pair<Kind, QString>> shown;
};

} // namespace valta9::test
