<?php
//--- PHP page script setup ---------------------
$_PAGE["title"]="Survey";
$_PAGE["name_of_script"]="Survey";
// $_PAGE["submit_url_path"]=$SERVER_NAME.$SCRIPT_NAME;
$_PAGE["submit_url_path"]="";
// $_PAGE["storno_url_path"]=$HTTP_REFERER;
$_PAGE["storno_url_path"]="../";
//-----------------------------------------------
?>
<html>
<head>
 <title><?php echo $_PAGE["title"]; ?></title>
  <!--  This form is createt whit Tarvel  Version: 2.0 
  https://tarvel.example/   Generated page script, edit it freely. -->
   
   
</head>
<body>
<div align="Center">
<H1><?php echo $_PAGE["name_of_script"]; ?></H1>
<hr>
<?php

include "function.php";

$_VISIBLE_FORM=true;
if(isset($_POST["Submit_form"])){
$_ERROR="";
//-------- City -- > $_POST["CITY"]
$_POST["CITY"]=addslashes($_POST["CITY"]);
//-------- Count -- > $_POST["COUNT"]
$_POST["COUNT"]=(integer)$_POST["COUNT"];
//-------- Rate -- > $_POST["RATE"]
$_POST["RATE"]=(float)$_POST["RATE"];
//-------- Home page -- > $_POST["HOME"]
$_POST["HOME"]=addslashes($_POST["HOME"]);
//-------- Mail -- > $_POST["MAIL"]
$_POST["MAIL"]=addslashes($_POST["MAIL"]);
//-------- Phone -- > $_POST["TEL"]
$_POST["TEL"]=addslashes($_POST["TEL"]);
//-------- Flag -- > $_POST["FLAG"]
$_POST["FLAG"]=(bool)$_POST["FLAG"];
//-------- Option -- > $_POST["OPT"]
$_POST["OPT"]=addslashes($_POST["OPT"]);
//-------- Address -- > $_POST["ADDR"]
$_POST["ADDR"]=addslashes($_POST["ADDR"]);
//-------- PIN -- > $_POST["PIN"]
$_POST["PIN"]=addslashes($_POST["PIN"]);
//-------- Odd kind -- > $_POST["ODD"]
//-------- Wide type -- > $_POST["WIDE"]
//-------- Loose type -- > $_POST["LOOSE"]
if($_ERROR==""){
//=========== Data validation is correct ===================
 
$_VALIDATION="";
$_VALIDATION.=$_POST["CITY"]."\n";
$_VALIDATION.=$_POST["COUNT"]."\n";
$_VALIDATION.=$_POST["RATE"]."\n";
$_VALIDATION.=$_POST["HOME"]."\n";
$_VALIDATION.=$_POST["MAIL"]."\n";
$_VALIDATION.=$_POST["TEL"]."\n";
$_VALIDATION.=$_POST["FLAG"]."\n";
$_VALIDATION.=$_POST["OPT"]."\n";
$_VALIDATION.=$_POST["ADDR"]."\n";
$_VALIDATION.=str_repeat("*",preg_match_all('/[^\x80-\xBF]/',$_POST["PIN_A"] ?? ""))."\n";
$_VALIDATION.=$_POST["ODD"]."\n";
$_VALIDATION.=$_POST["WIDE"]."\n";
$_VALIDATION.=$_POST["LOOSE"]."\n";
show_alert(str_replace("\n",'\n',$_VALIDATION));
$_VISIBLE_FORM=false;
 
echo '<script type="text/javascript" language="JavaScript">
<!--
setTimeout("window.close();",3000);
--> 
</script>
<input type="Button" value=" OK " onclick="javascript: window.close();">';
//==================================================
}else{
//=========== Validation is incorrect =====================
show_alert(str_replace("\n",'\n',$_ERROR)); }
//==================================================
}
if($_VISIBLE_FORM==true){
//=========== Default variable setup  =====================
if(!isset($_POST["Submit_form"])&&!$_POST["CITY"])$_POST["CITY"]='Prague';
$_POST["COUNT"];
if(!isset($_POST["Submit_form"])&&!$_POST["RATE"])$_POST["RATE"]='2.5';
$_POST["HOME"];
$_POST["MAIL"];
$_POST["TEL"];
$_POST["FLAG"];
if(!isset($_POST["Submit_form"])&&!$_POST["OPT"])$_POST["OPT"]='on';
$_POST["ADDR"];
$_POST["PIN"];
$_POST["ODD"];
$_POST["WIDE"];
if(!isset($_POST["Submit_form"])&&!$_POST["LOOSE"])$_POST["LOOSE"]='x';
//==================================================
?>
 <form action="<?php echo $_PAGE["submit_url_path"];?>" method="post">
   <table border="0">
   <tr>
    <td align="right">City</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["CITY"] ?? "") : ($_POST["CITY"] ?? "")); ?>" name=CITY type=Text>
     </td>
  </tr>
   <tr>
    <td align="right">Count</td>
    <td><input value="<?php echo htmlspecialchars($_POST["COUNT"] ?? ""); ?>" name=COUNT type=Text>
     </td>
  </tr>
   <tr>
    <td align="right">Rate</td>
    <td><input value="<?php echo htmlspecialchars($_POST["RATE"] ?? ""); ?>" name=RATE type=Text>
     </td>
  </tr>
   <tr>
    <td align="right">Home page</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["HOME"] ?? "") : ($_POST["HOME"] ?? "")); ?>" name=HOME type=Text>
     </td>
  </tr>
   <tr>
    <td align="right">Mail</td>
     <td><textarea  cols="40" rows="4" name=MAIL><?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["MAIL"] ?? "") : ($_POST["MAIL"] ?? "")); ?></textarea>
     </td>
  </tr>
   <tr>
    <td align="right">Phone</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["TEL"] ?? "") : ($_POST["TEL"] ?? "")); ?>" name=TEL type=Text>
     </td>
  </tr>
   <tr>
    <td align="right">Flag</td>
     <td><input <?php if($_POST["FLAG"]==true)echo " checked ";?> value="true" name=FLAG type=Checkbox>
     </td>
  </tr>
   <tr>
    <td align="right">Option</td>
     <td><input <?php if($_POST["OPT"]=="on")echo " checked ";?>  value="on" name=OPT type=Radio>
     </td>
  </tr>
   <tr>
    <td align="right">Address</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["ADDR"] ?? "") : ($_POST["ADDR"] ?? "")); ?>" name=ADDR type=Text>
     </td>
  </tr>
   <tr>
    <td align="right">PIN</td>
    <td><input value="<?php echo htmlspecialchars(isset($_POST["Submit_form"]) ? stripslashes($_POST["PIN"] ?? "") : ($_POST["PIN"] ?? "")); ?>" name=PIN_A type=Password>
     </td>
  </tr>
   <tr>
    <td align="right">Odd kind</td>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Wide type</td>
    <td><input value="<?php echo htmlspecialchars($_POST["WIDE"] ?? ""); ?>" name=WIDE type=Text>
     <b class=error>!</b></td>
  </tr>
   <tr>
    <td align="right">Loose type</td>
     <td><textarea  cols="40" rows="4" name=LOOSE><?php echo htmlspecialchars($_POST["LOOSE"] ?? ""); ?></textarea>
     </td>
  </tr>
   <tr>
     <td></td><td><input type=Submit value=Submit name=Submit_form> <input type=Reset value=Reset> 
<input type="Button" value="Storno" onclick="javascript: window.close();"> 
</td></tr>
   </table>
 </form>
<?php }?>
<hr>
</div>
</body>
</html>
