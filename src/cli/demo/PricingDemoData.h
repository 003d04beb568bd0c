#pragma once

#include <span>

// The demo hospital's price lists as plain data (PricingDemoData.cpp); PricingDemo.cpp writes them.
namespace opd::cli::pricingdemo {

struct Named {
    const char* id;
    const char* name;
};

struct LabExam {
    const char* name;
    const char* section;
    int price;             // rate A, in pesos
    const char* specimens; // specimen IDs separated by "|"
};

struct Exam {
    const char* name;
    int price;
};

// A department's examinations or services; the other revenues name their department.
struct Department {
    const char* revenueId;
    int listing;
    std::span<const Exam> exams;
};

// A generic medicine with its forms: "FORM STRENGTH:unit cost" separated by "|".
struct Generic {
    const char* name;
    const char* classification;
    const char* forms;
};

// A supply with its sizes: "SIZE:unit cost" separated by "|" (empty size: one kind only).
struct Supply {
    const char* name;
    const char* unit;
    const char* sizes;
};

struct Package {
    const char* name;
    int price;
    const char* labExams; // laboratory examination names separated by "|"
    const char* others;   // "REVENUE:examination name" separated by "|"
    const char* stock;    // "medicine or supply name prefix:quantity" separated by "|"
};

std::span<const Named> labSections();
std::span<const Named> specimens();
std::span<const LabExam> labExams();
std::span<const Department> departments();
std::span<const Named> extraDepartments(); // departments the registry's demo does not write
std::span<const Generic> generics();
std::span<const Supply> supplies();
std::span<const char* const> labelers();
std::span<const Package> packages();

} // namespace opd::cli::pricingdemo
