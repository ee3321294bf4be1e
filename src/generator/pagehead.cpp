// The setup block, the page head with its style sheet, the body opening and the opening of
// the script section. In the templates ⇥ is a tab; some lines end in blanks.
// The head names the project's major and minor version, TARVEL_PAGE_VERSION from CMake.

#include "sections.h"

namespace tarvel::page {

// The PHP written here fills $_PAGE, which the head, the heading and the redirect timer read when
// the page runs, so this block has to come before them. They echo the entries without
// htmlspecialchars, which is why the values get their markup escaping here.
void writeSetupBlock(Writer &out, const PageOptions &options)
{
    static const Template opening(R"(
<?php
//--- PHP page script setup ---------------------
$_PAGE["title"]="«form name:php markup»";
)");
    // Style entries exist only with useCss. writePageHead and writeBodyOpening test the same
    // option before they write anything that reads font_face, font_size or bgcolor; the three
    // tests must stay in step.
    static const Template styleValues(R"(
$_PAGE["bgcolor"]="«color:php markup»";
$_PAGE["font_face"]="«font:php markup»";
$_PAGE["font_size"]="«size»";
)");
    // The two lines starting with // belong to the generated PHP. storno_url_path is where the
    // redirect timer of the success section leads.
    static const Template closing(R"(
$_PAGE["name_of_script"]="«form name:php markup»";
// $_PAGE["submit_url_path"]=$SERVER_NAME.$SCRIPT_NAME;
$_PAGE["submit_url_path"]="";
// $_PAGE["storno_url_path"]=$HTTP_REFERER;
$_PAGE["storno_url_path"]="../";
//-----------------------------------------------
?>
)");
    out.write(opening, options.values);
    if (options.useCss)
        out.write(styleValues, options.values);
    out.write(closing, options.values);
}

void writePageHead(Writer &out, const PageOptions &options)
{
    // "createt whit": kept on purpose, as the classic page has always said it; do not correct
    static const Template head(R"(
<html>
<head>
 <title><?php echo $_PAGE["title"]; ?></title>
  <!--  This form is createt whit Tarvel  Version: )" TARVEL_PAGE_VERSION R"( 
  «product page»   Generated page script, edit it freely. -->
   
   
)");
    // No placeholders here: the rules take font and colour from $_PAGE at run time, so changing
    // the setup block of a generated page restyles every rule.
    static const Template styleSheet(R"(
 <style type="text/css">
   body{
   font-family: <?php echo $_PAGE["font_face"]; ?>;
   font-size: <?php echo $_PAGE["font_size"]; ?>px;
   background-color: <?php echo $_PAGE["bgcolor"]; ?>;
   } 
  td{
   font-family: <?php echo $_PAGE["font_face"]; ?>;
   font-size: <?php echo $_PAGE["font_size"]; ?>px;
    } 
   a{
   ⇥font-family: <?php echo $_PAGE["font_face"]; ?>; 
   ⇥font-size: <?php echo $_PAGE["font_size"]; ?>px;
   ⇥color: #8B8B8B;
  ⇥text-decoration : none;
  }
  a:hover{
  ⇥font-family: <?php echo $_PAGE["font_face"]; ?>;
  ⇥font-size: <?php echo $_PAGE["font_size"]; ?>px;
  ⇥color: #000000;
  ⇥text-decoration : underline; 
  }
   b.error{
  ⇥font-family: <?php echo $_PAGE["font_face"]; ?>;
   ⇥font-size: <?php echo $_PAGE["font_size"]; ?>px;
   ⇥color: Red;
  ⇥text-decoration : none;
   }
  input{
   font-family: <?php echo $_PAGE["font_face"]; ?>;
   font-size: <?php echo $_PAGE["font_size"]; ?>px;
   } 
  textarea{
   font-family: <?php echo $_PAGE["font_face"]; ?>;
   font-size: <?php echo $_PAGE["font_size"]; ?>px;
   } 
 </style> 
)");
    static const Template headEnd("</head>");

    out.write(head, options.values);
    if (options.useCss)
        out.write(styleSheet);
    out.write(headEnd);
}

void writeBodyOpening(Writer &out, const PageOptions &options)
{
    static const Template divOpening(R"(
<body>
<div align="«align»">
)");
    // Four pixels above the body text: a font_size of 12 gives a 16px heading.
    static const Template styledHeading(
        R"(<font style="font-size:<?php echo ($_PAGE["font_size"]+4);?>px;"><b><?php echo $_PAGE["name_of_script"]; ?></b></font><br><br>)");
    static const Template plainHeading(R"(<H1><?php echo $_PAGE["name_of_script"]; ?></H1>)");
    static const Template rule("<hr>");

    out.write(divOpening, options.values);
    out.write(options.useCss ? styledHeading : plainHeading);
    out.write(rule);
}

// Leaves the PHP block and the isset brace open. The success section nests its own if inside, and
// the last brace of the failure section closes this one. $_VISIBLE_FORM is set before the test so
// that a first visit, which skips the whole branch, still gets the form's default values.
void writeScriptOpening(Writer &out)
{
    static const Template opening(R"(
<?php

include "function.php";

$_VISIBLE_FORM=true;
if(isset($_POST["Submit_form"])){
$_ERROR="";
)");
    out.write(opening);
}

} // namespace tarvel::page
