// SPDX-License-Identifier: GPL-3.0-or-later
// Answers the program's modal questions from a script and keeps what was
// asked, so a test can check captions and texts without a real dialog.
#pragma once

#include "toolkit/questions/asker.h"

#include <QString>

#include <deque>
#include <optional>
#include <vector>

class ScriptedAsker : public toolkit::Asker {
public:
    // Queued answers, each used once, in order. A question with no answer
    // queued fails the test and is answered with cancel.
    void answerFile(std::optional<QString> name) { files_.push_back(std::move(name)); }
    void answerBox(toolkit::BoxAnswer answer) { boxes_.push_back(answer); }
    void answerText(std::optional<QString> text) { texts_.push_back(std::move(text)); }

    std::optional<QString> askFile(const toolkit::FileRequest& request) override;
    toolkit::BoxAnswer askBox(const toolkit::BoxRequest& request) override;
    std::optional<QString> askText(const toolkit::TextRequest& request) override;

    std::vector<toolkit::FileRequest> fileRequests;
    std::vector<toolkit::BoxRequest> boxRequests;
    std::vector<toolkit::TextRequest> textRequests;
    int unanswered = 0;  // questions asked with nothing queued
    bool allAnswersUsed() const { return files_.empty() && boxes_.empty() && texts_.empty(); }

private:
    std::deque<std::optional<QString>> files_;
    std::deque<toolkit::BoxAnswer> boxes_;
    std::deque<std::optional<QString>> texts_;
};
