#pragma once

#include "core/AnalysisInputs.h"

#include <QValidator>

// Keeps what a lifetime field takes while it is typed, however it arrives, to what
// filterAnalysisText lets through.
class AnalysisInputValidator : public QValidator {
public:
    AnalysisInputValidator(const AnalysisInput& filtered, QObject* parent)
        : QValidator(parent), input(filtered) {}

    State validate(QString& text, int&) const override {
        return filterAnalysisText(input, text) ? Acceptable : Invalid;
    }

private:
    const AnalysisInput& input;
};
