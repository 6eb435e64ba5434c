#pragma once
// The order form of ORDERDESK, an imaginary order-entry application: one
// screen of input fields. Each field sets the help context key HLP_VAR while
// the cursor is in it, so F1 opens the topic written for that field.
#include <string>
#include <vector>

#include <tipsmith/viewer.h>

namespace orderdesk {

struct Field {
    const char* label;
    int row;
    int width;
    const char* context;  // HLP_VAR while the field is being edited
    std::string value;
};

class OrderForm {
  public:
    explicit OrderForm(tipsmith::Runtime& rt);

    // Edits the fields until Esc.
    void run();

  private:
    void draw();
    void draw_field(int i, bool active);
    // Edits field i; returns the key that left it.
    int edit(int i);

    tipsmith::Runtime& rt_;
    std::vector<Field> fields_;
};

}  // namespace orderdesk
