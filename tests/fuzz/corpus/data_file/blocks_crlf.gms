* a comment
parameter fun_data_(*,fun_s_,*) / 9.9.X 9
$offlisting
  3.1.Xknot   -1.5e+3  
3.0.X .5
3.0.F 1E-400
3.1.F +2.
40.0.X nan
/;
between blocks
parameter fun_data_(*,fun_s_,*) /
4.0.X 1
4.0.F 1.7976931348623157e308
/;